// Obstacles of a gem level: each hit knocks her back and costs the line its front gem.
#include <algorithm>

#include "tests/game/levels/stack/StackFixture.h"

namespace game::testing {
namespace {

// Runs a line of gems into an obstacle, or calls KillMold by hand, and checks what is lost and
// what stays. The collision tests with a line call Gather first, because it starts the run and
// empties the cue list, and only then place the hurdle relative to where she stands. Direct calls
// pass the object that hit and a kill flag, and read the result as whether a gem was taken. The
// last entry of the line is the front gem on the track, so a loss shows as the list losing its
// tail.
class GemHurdleTest : public StackTest {
protected:
    void SetUp() override { Open(); }

    /// A shipped obstacle across the middle of the lane, `ahead` units in front of her.
    engine::GameObject* HurdleAhead(float ahead) { return Place("Stack/Gem Hurdle", body->transform().position().z + ahead); }

    /// Runs until the line is shorter than `length` (at most `seconds`).
    void RunUntilShorter(std::size_t length, float seconds = 3.0f) {
        // Stops on the very frame the gem is lost, so timings checked afterwards count from the
        // hit. The frame limit (3 s / 0.02 s = 150 frames) ends the loop if nothing is hit, and
        // the caller's next check on the line then fails. She must already be running.
        for (int frame = 0; frame < static_cast<int>(seconds / kStep) && Line().size() >= length; ++frame) tw.Step();
    }
};

TEST_F(GemHurdleTest, TheFrontGemIsLostShrinksAwayAndTheRestKeepTheirOrder) {
    const std::vector<GemProperties*> gems = Gather(3);
    // With three gems the front one rides 1.1 + 3 * 1.25 = 4.85 ahead of her, so a hurdle at 8
    // starts beyond the line and is met by running.
    HurdleAhead(8.0f);
    RunUntilShorter(3);
    ASSERT_EQ(Line(), (std::vector<GemProperties*>{gems[0], gems[1]})) << "the last gem to join was the front one";
    EXPECT_LT(player->ForwordSpeed, 10.0f) << "she is knocked back";
    // Gather has already discarded the joining cues, so this list holds only what the approach and
    // the hit produced. Taking it also clears it for the second check below.
    const Strings cues = TakeCues();
    EXPECT_NE(std::find(cues.begin(), cues.end(), "Curse1 0.5"), cues.end()) << ::testing::PrintToString(cues);
    EXPECT_NE(std::find(cues.begin(), cues.end(), "vibrate 20"), cues.end()) << ::testing::PrintToString(cues);

    // The lost gem stays where it was hit, shrinks for 1/3 s, then is hidden.
    engine::GameObject& lost = gems[2]->gameObject();
    const glm::vec3 at = lost.transform().position();
    // 8 frames are 0.16 s, about half of the shrink: the gem must be smaller but still active. The
    // 10 further frames bring the total to 0.36 s, just past 1/3 s.
    tw.Step(8);
    EXPECT_TRUE(lost.activeSelf());
    EXPECT_LT(lost.transform().localScale().x, 0.7f);
    EXPECT_TRUE(Near(lost.transform().position(), at)) << "it no longer follows";
    tw.Step(10);
    EXPECT_FALSE(lost.activeSelf());
    const Strings gone = TakeCues();
    EXPECT_NE(std::find(gone.begin(), gone.end(), "vibrate 30"), gone.end()) << ::testing::PrintToString(gone);
}

TEST_F(GemHurdleTest, AHurdleCostsAtMostOneGemASecond) {
    const std::vector<GemProperties*> gems = Gather(3);
    engine::GameObject* hurdle = HurdleAhead(8.0f);
    RunUntilShorter(3);
    ASSERT_EQ(Line().size(), 2u);
    // The hurdle stays on the next gem: it rests for a second, then takes that one too.
    const auto keepOn = [&](float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kStep); ++frame) {
            // Moved again before each step because the gem keeps travelling with the line; a
            // hurdle set down once would be left behind. 45 frames stay inside the rest, and 15
            // more bring the total to 1.2 s, past its end.
            hurdle->transform().SetPosition(gems[1]->transform().position());
            tw.Step();
        }
    };
    keepOn(0.9f);
    EXPECT_EQ(Line().size(), 2u) << "the hurdle rests for a second after each gem";
    keepOn(0.3f);
    EXPECT_EQ(Line().size(), 1u) << "and then acts again";
}

TEST_F(GemHurdleTest, TheLastGemCanBeLostAndThenHitsCostNothingButTheStumble) {
    Gather(1);
    HurdleAhead(8.0f);
    // A length of 1 makes the loop run until the line is empty.
    RunUntilShorter(1);
    EXPECT_TRUE(Line().empty());
    EXPECT_FALSE(line->KillMold(body, true)) << "an empty line has nothing to lose";
    // The carried gem never leaves her.
    EXPECT_FALSE(line->KillMold(&carried->gameObject(), true));
    EXPECT_EQ(carried->transform().parent(), &body->transform());
    EXPECT_TRUE(carried->gameObject().activeSelf());
}

TEST_F(GemHurdleTest, TheCarriedGemHittingAHurdleCostsNothingEvenWithALine) {
    Gather(2);
    // The result must be false although two gems could be lost: the carried gem is told apart by
    // identity, not by the line being empty.
    EXPECT_FALSE(line->KillMold(&carried->gameObject(), true));
    EXPECT_EQ(Line().size(), 2u);
}

TEST_F(GemHurdleTest, WhicheverGemHitsItIsTheFrontGemThatIsLost) {
    const std::vector<GemProperties*> gems = Gather(3);
    // The rear gem is passed as the one that hit, yet gems[2] is lost, so the argument does not
    // choose the victim.
    EXPECT_TRUE(line->KillMold(&gems[0]->gameObject(), true));
    EXPECT_EQ(Line(), (std::vector<GemProperties*>{gems[0], gems[1]}));
    Wait(0.5f);
    EXPECT_FALSE(gems[2]->gameObject().activeSelf());
    EXPECT_TRUE(gems[0]->gameObject().activeSelf());
}

TEST_F(GemHurdleTest, HerBodyHittingAHurdleCostsAGemButSheStaysOutOfTheGemContainer) {
    Gather(2);
    // The hit object and the lost object differ here, so her parent is compared before and after
    // to show that only the gem is handled as lost.
    engine::Transform* parentBefore = body->transform().parent();
    EXPECT_TRUE(line->KillMold(body, true));
    EXPECT_EQ(Line().size(), 1u);
    EXPECT_EQ(body->transform().parent(), parentBefore);
}

TEST_F(GemHurdleTest, WithoutKillTheLostGemStaysAsItIs) {
    const std::vector<GemProperties*> gems = Gather(2);
    // The call still reports a hit, but with false the gem is neither shrunk nor hidden. Half a
    // second is longer than the 1/3 s shrink, so a shrink started by mistake would show.
    EXPECT_TRUE(line->KillMold(&gems[1]->gameObject(), false));
    Wait(0.5f);
    EXPECT_TRUE(gems[1]->gameObject().activeSelf());
    EXPECT_TRUE(Near(gems[1]->transform().localScale(), gems[1]->initObjSize));
}

TEST_F(GemHurdleTest, AHurdleWithAnEmptyLineOnlyKnocksHerBack) {
    HurdleAhead(6.0f);
    // No Gather here, so RunPast is what starts the run. With her body at 4 the carried gem is at
    // about 5.1, shortly before the hurdle at 6.
    RunPast(4.0f);
    float slowest = player->ForwordSpeed;
    for (int frame = 0; frame < 40; ++frame) {
        tw.Step();
        // Keeps the minimum over 40 frames (0.8 s), since the speed may be negative only briefly
        // and one reading at the end could miss it.
        slowest = std::min(slowest, player->ForwordSpeed);
    }
    EXPECT_LT(slowest, 0.0f) << "pushed backwards";
    EXPECT_TRUE(carried->gameObject().activeSelf());
    EXPECT_TRUE(Line().empty());
}

}  // namespace
}  // namespace game::testing
