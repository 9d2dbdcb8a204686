// The bot's choices: which lane it heads for given what lies ahead, and how each policy answers.
#include <gtest/gtest.h>

#include "game/bot/BotPolicy.h"
#include "game/bot/RunSteering.h"

namespace game::bot {
namespace {

// A door pair has a value for each side and no x of its own; the expected side is judged by the
// sign of the lane.
TrackThing Doors(float z, float left, float right, std::uint64_t key = 1) {
    TrackThing t;
    t.kind = ThingKind::Doors;
    t.key = key;
    t.z = z;
    t.leftValue = left;
    t.rightValue = right;
    return t;
}

// A positive goodness marks a good item and a negative one a bad item. Things that share a row are
// given different keys, since the policy answers by key.
TrackThing Item(float z, float x, float goodness, std::uint64_t key = 2, float halfWidth = 0.4f) {
    TrackThing t;
    t.kind = ThingKind::Item;
    t.key = key;
    t.x = x;
    t.z = z;
    t.goodness = goodness;
    t.halfWidth = halfWidth;
    return t;
}

// The sides are measured from the middle of the track, Near and Away from the x given in the case.
enum class Expect { LeftSide, RightSide, Near, Away };

struct LaneCase {
    const char* what;
    BotPolicy policy;
    std::vector<TrackThing> ahead;
    float from;      // the runner's x
    Expect expect;
    float x = 0.0f;  // Near/Away: of this x
    float halfWidth = 0.4f;  // Near/Away: of a thing this wide
};

// Asks for a lane with a fresh Chooser, so no answer carries over between cases. Setting previous
// to the runner's own x presents her as already settled in her lane.
float Lane(const LaneCase& c) {
    BotOptions options;
    options.policy = c.policy;
    Chooser chooser(options);
    LaneQuestion q;
    q.x = c.from;
    q.previous = c.from;
    return ChooseLane(q, c.ahead, chooser);
}

TEST(BotLaneTest, EachPolicyHeadsForItsSideOfWhatLiesAhead) {
    // In the wide pair the bad item covers -1.3 to 1.3 and the good one 0.7 to 3.3, so they
    // overlap and the lane has to lie well to the right, despite three good items behind the bad
    // one. In the last case the good item is 3.0 to the side but just 4 ahead, with the bad one in
    // between.
    const LaneCase cases[] = {
        {"good door on the left", BotPolicy::Good, {Doors(12, 1, -1)}, 0.0f, Expect::LeftSide},
        {"good door on the right", BotPolicy::Good, {Doors(12, -1, 1)}, -1.0f, Expect::RightSide},
        {"the bad policy takes the bad door", BotPolicy::Bad, {Doors(12, 1, -1)}, 0.0f, Expect::RightSide},
        {"a bigger gain beats a smaller one", BotPolicy::Good, {Doors(12, 0.5f, 1.5f)}, -1.0f, Expect::RightSide},
        {"a good item off to the side", BotPolicy::Good, {Item(10, 1.4f, 1)}, 0.0f, Expect::Near, 1.4f},
        {"the bad policy leaves a good item", BotPolicy::Bad, {Item(10, 0.0f, 1)}, 0.0f, Expect::Away, 0.0f},
        {"a bad item in the way", BotPolicy::Good, {Item(8, 0.0f, -1)}, 0.0f, Expect::Away, 0.0f},
        {"the bad policy runs into it", BotPolicy::Bad, {Item(10, -1.4f, -1)}, 1.0f, Expect::Near, -1.4f},
        {"the nearer of two rows decides first", BotPolicy::Good,
         {Item(6, 1.4f, 1, 3), Item(6, -1.4f, -1, 4), Item(30, -1.4f, 1, 5)}, 0.0f, Expect::Near, 1.4f},
        {"a good item beside a bad one", BotPolicy::Good, {Item(10, -1.4f, -1, 6), Item(10, 1.4f, 1, 7)}, -1.4f,
         Expect::Near, 1.4f},
        // Two wide candidates side by side, then a line of coins behind the bad one.
        {"a choice about to be made outweighs coins further on", BotPolicy::Good,
         {Item(4, 0.0f, -1, 8, 1.3f), Item(4, 2.0f, 1, 9, 1.3f), Item(14, 0.0f, 1, 10), Item(15.6f, 0.0f, 1, 11),
          Item(17.2f, 0.0f, 1, 12)},
         2.2f, Expect::Away, 0.0f, 1.3f},
        {"a good item that cannot be reached in time is let go", BotPolicy::Good,
         {Item(4, -2.5f, 1, 13), Item(4, 0.0f, -1, 14)}, 0.5f, Expect::Away, 0.0f},
    };
    for (const LaneCase& c : cases) {
        SCOPED_TRACE(c.what);
        const float lane = Lane(c);
        // The distance at which runner and thing just touch: half the thing's width plus the
        // runner's default radius, which Lane leaves unchanged.
        const float reach = c.halfWidth + LaneQuestion{}.radius;
        switch (c.expect) {
            case Expect::LeftSide: EXPECT_LE(lane, -0.6f); break;
            case Expect::RightSide: EXPECT_GE(lane, 0.6f); break;
            // Near asks for an overlap of more than 0.1, so a bare graze fails; Away asks for full
            // clearance.
            case Expect::Near: EXPECT_LT(std::abs(lane - c.x), reach - 0.1f) << "lane " << lane; break;
            case Expect::Away: EXPECT_GT(std::abs(lane - c.x), reach) << "lane " << lane; break;
        }
    }
}

TEST(BotLaneTest, WithNothingAheadItKeepsItsLaneAndStaysOnTheTrack) {
    BotOptions options;
    Chooser chooser(options);
    LaneQuestion q;
    q.x = 1.0f;
    q.previous = 1.0f;
    EXPECT_NEAR(ChooseLane(q, {}, chooser), 1.0f, 0.05f);

    // The good item spans 1.0 to 1.8, outside the allowed band, so its pull must not draw the lane
    // past maxX.
    q.minX = -1.8f;  // a side zone holds her to the left
    q.maxX = 0.0f;
    q.x = q.previous = -1.0f;
    const float lane = ChooseLane(q, {Item(10, 1.4f, 1)}, chooser);
    EXPECT_GE(lane, q.minX);
    EXPECT_LE(lane, q.maxX);
}

// Two choosers with equal options must agree key by key, and asking the first one again must
// repeat its answers.
TEST(BotPolicyTest, TheMixIsSeededAndKeepsEachAnswer) {
    BotOptions options;
    options.policy = BotPolicy::SeededMix;
    options.seed = 7;
    Chooser a(options), b(options);
    std::vector<bool> first, again;
    int good = 0;
    for (std::uint64_t key = 0; key < 200; ++key) {
        first.push_back(a.TakesGood(key));
        again.push_back(b.TakesGood(key));
        good += first.back();
    }
    EXPECT_EQ(first, again) << "the same seed makes the same choices";
    for (std::uint64_t key = 0; key < 200; ++key) EXPECT_EQ(a.TakesGood(key), first[key]) << "asked twice, answered once";
    // Allows 61 to 139 good answers out of 200, wide enough for chance under the default share yet
    // narrow enough to catch a one-sided mix.
    EXPECT_GT(good, 60);
    EXPECT_LT(good, 140);

    options.seed = 8;
    Chooser other(options);
    std::vector<bool> third;
    for (std::uint64_t key = 0; key < 200; ++key) third.push_back(other.TakesGood(key));
    // One differing answer among the 200 is enough.
    EXPECT_NE(first, third) << "another seed, other choices";
}

TEST(BotPolicyTest, SharesAndNames) {
    struct Case {
        BotPolicy policy;
        float share;
        bool good;
    };
    // Good and Bad get the share that would argue against them, 0 and 1, to show that they ignore
    // it. The mix with share 0 must refuse every key.
    for (const Case& c : {Case{BotPolicy::Good, 0.0f, true}, Case{BotPolicy::Bad, 1.0f, false},
                          Case{BotPolicy::SeededMix, 0.0f, false}}) {
        BotOptions options;
        options.policy = c.policy;
        options.goodShare = c.share;
        Chooser chooser(options);
        for (std::uint64_t key = 0; key < 20; ++key) EXPECT_EQ(chooser.TakesGood(key), c.good) << BotPolicyName(c.policy);
        // The name must parse back to the policy it came from.
        EXPECT_EQ(ParseBotPolicy(BotPolicyName(c.policy)), c.policy);
    }
    EXPECT_FALSE(ParseBotPolicy("best"));
}

}  // namespace
}  // namespace game::bot
