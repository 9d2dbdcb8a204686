// The coronation: past the finish the kill zone takes the line apart crown by crown; once it is
// empty she stops, the carried crown flies onto the princess's head and she judges it.
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "game/core/GameData.h"
#include "tests/game/levels/stack/CrownFixture.h"

namespace game::testing {
namespace {

// The zone lies 30 units ahead instead of the fixture's default 60, which keeps the run short yet
// leaves room to gather first: three crowns stand 4, 6.5 and 9 units ahead and GatherCrowns runs
// to 11.5.
class CoronationTest : public CrownTest {
protected:
    void SetUp() override { OpenCrowns(30.0f); }

    /// Runs until the ending holds her (at most 10 s).
    void RunIntoZone() {
        Run();
        // The step limit turns an ending that never starts into a failure instead of a hang. The
        // assert below leaves only this helper, so a calling test still goes on to its own checks.
        for (int frame = 0; frame < 500 && !player->TempStop; ++frame) tw.Step();
        ASSERT_TRUE(player->TempStop) << "the zone should have started the ending";
    }
    // The coins must equal the reward exactly, so a total raised by a second payment would not
    // count as completed.
    bool Completed() const { return GameData::Coins() == kReward; }
    engine::Animator& Princess() const { return *coronation->Princess; }
};

TEST_F(CoronationTest, TheZoneTakesEachCrownAsItArrivesAndStartsTheEndingWhenTheLineIsEmpty) {
    const std::vector<CrownProperties*> gathered = GatherCrowns(3);
    Run();
    // A length is noted only when it differs from the one before, so the list shows each stage of
    // the line once. Two crowns lost in the same step would leave a gap, such as 3, 1, 0.
    std::vector<std::size_t> lengths;
    for (int frame = 0; frame < 500 && !player->TempStop; ++frame) {
        tw.Step();
        if (lengths.empty() || lengths.back() != crowns->AllObjsToFollow.size())
            lengths.push_back(crowns->AllObjsToFollow.size());
    }
    EXPECT_EQ(lengths, (std::vector<std::size_t>{3, 2, 1, 0})) << "one crown at a time, the front first";
    EXPECT_TRUE(player->TempStop);
    EXPECT_FALSE(zone->activeSelf()) << "the zone goes, so the ending starts once";
    EXPECT_TRUE(coronation->cam->activeSelf());
    EXPECT_FALSE(Princess().enabled()) << "she holds still while the crown flies";
    // GatherCrowns has already emptied the cues, so these come from the run into the zone alone
    // and the pick-up sounds cannot disturb the count.
    const Strings cues = TakeCues();
    EXPECT_EQ(std::count(cues.begin(), cues.end(), "Curse1 0.5"), 0) << "the zone is silent";
    // A lost crown shrinks before it is switched off, so the check waits half a second.
    Wait(0.5f);
    for (const CrownProperties* crown : gathered) EXPECT_FALSE(crown->gameObject().activeSelf());
}

TEST_F(CoronationTest, AnEmptyLineStartsTheEndingWithTheFirstArrival) {
    RunIntoZone();
    EXPECT_TRUE(carriedCrown->gameObject().activeSelf()) << "the carried crown is never taken";
    EXPECT_FALSE(zone->activeSelf());
}

// The trigger text serves both as the animator trigger and as the name of the state it leads to;
// wins says whether the level's coins are paid.
struct VerdictCase {
    const char* name;
    bool badCloth;
    bool badSign;
    const char* trigger;
    bool wins;
};
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class CoronationVerdictTest : public CoronationTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(CoronationVerdictTest, TheCrownLandsOnHerHeadAndHerVerdictEndsTheLevel) {
    // The order matters, because a part is refused while the one it rests on is absent: the ore
    // must go before anything else, and the sign needs the ball, which needs the cage. Cage and
    // ball are good in each case, so cloth and sign alone decide the verdict.
    ASSERT_TRUE(carriedCrown->Crush());
    carriedCrown->Cloth(GetParam().badCloth);
    carriedCrown->Cage(false);
    carriedCrown->RoyalBall(false);
    carriedCrown->Sign(GetParam().badSign);
    RunIntoZone();
    engine::GameObject& head = *coronation->CrownPoint;

    // The checks fall at 1, 2.05 and 3.05 s after the ending starts: shrunk but still flying, then
    // seated on the head but not yet upright, then upright and judged. The extra 0.05 s carries
    // the second check just past the landing.
    Wait(1.0f);
    EXPECT_TRUE(Near(carriedCrown->transform().localScale(), glm::vec3(Coronation_Ending::kCrownScale), 1e-3f))
        << "it shrinks in the first second";
    EXPECT_NE(carriedCrown->transform().parent(), &head.transform()) << "still flying";
    Wait(1.05f);
    EXPECT_EQ(carriedCrown->transform().parent(), &head.transform());
    EXPECT_TRUE(Near(carriedCrown->transform().position(), head.transform().position(), 1e-3f));
    EXPECT_FALSE(Princess().enabled()) << "no verdict before the crown has turned upright";
    EXPECT_FALSE(Completed());

    Wait(1.0f);
    EXPECT_TRUE(Near(carriedCrown->transform().localEulerAngles(), glm::vec3(0.0f), 0.05f));
    EXPECT_TRUE(Princess().enabled());
    // The animator may already have used up the trigger and entered the state by now, so either
    // sign of it is accepted.
    EXPECT_TRUE(Princess().IsTriggerSet(GetParam().trigger) || Princess().IsInState(GetParam().trigger))
        << "she should " << GetParam().trigger;
    EXPECT_EQ(Completed(), GetParam().wins);
}

// No case adds a design, so the good crown also shows that a missing design does not cost the win.
INSTANTIATE_TEST_SUITE_P(Crowns, CoronationVerdictTest,
                         ::testing::Values(VerdictCase{"GoodCrown", false, false, "BootyDance", true},
                                           VerdictCase{"BadCloth", true, false, "Reject", false},
                                           VerdictCase{"BadSign", false, true, "Reject", false}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace game::testing
