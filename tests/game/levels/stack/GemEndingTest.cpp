// The gem ending: the line's gems are seated in the crown, the carried gem last, and the level is
// won, whatever the gems look like.
#include <algorithm>

#include "game/core/GameData.h"
#include "tests/game/levels/stack/StackFixture.h"

namespace game::testing {
namespace {

// These tests follow the ending by the clock, counted from the step on which CrossFinish returns.
// Seating starts after about 1 s and the carried gem lands at about 3 s, which is when the coins
// are paid.
class GemEndingTest : public StackTest {
protected:
    void SetUp() override { Open(); }

    /// Runs her over a shipped finish line `ahead` units in front and returns once it counted.
    void CrossFinish(float ahead = 6.0f) {
        // The line is placed relative to where she is now, so the helper works both from the start
        // and after gems have been gathered.
        Place("Track/FinishLine", body->transform().position().z + ahead);
        // After Gather she is already running; only a test that begins with an empty line still
        // has her held at the start.
        if (player->TempStop) Run();
        for (int frame = 0; frame < 500 && player->CanMoveForword; ++frame) tw.Step();
        ASSERT_FALSE(player->CanMoveForword) << "the finish line should have started the ending";
    }

    bool Completed() const { return GameData::Coins() == kReward; }
    // The index is not checked, so it must be below the number of crown points, which one test
    // cuts down to 1.
    engine::GameObject* Seat(int i) const { return ending->CrownPoints[static_cast<std::size_t>(i)].get(); }
};

TEST_F(GemEndingTest, TheOneBackdropShownIsDrawnFromTheCastles) {
    // At least two backdrops are needed for the count of one to mean that the others were hidden.
    ASSERT_GE(ending->Castles.size(), 2u);
    const auto shown = std::count_if(ending->Castles.begin(), ending->Castles.end(),
                                     [](const auto& castle) { return castle->activeSelf(); });
    EXPECT_EQ(shown, 1);
}

TEST_F(GemEndingTest, EveryGemOfTheLineIsSeatedFrontFirstAndTheCarriedGemLastInTheCentre) {
    const std::vector<GemProperties*> gems = Gather(3);
    CrossFinish();
    EXPECT_EQ(follow->Target.get(), &carried->gameObject()) << "the camera turns to the carried gem";
    EXPECT_TRUE(player->TempStop);

    // The line freezes where it stands for a second.
    const glm::vec3 front = gems[2]->transform().position();
    Wait(0.9f);
    EXPECT_TRUE(Near(gems[2]->transform().position(), front));
    EXPECT_EQ(gems[2]->transform().parent(), &things->transform());

    // At 1.1 s the gems already belong to their seats but are still on their way. The change of
    // parent marks the start of the flight, so it must not be taken for the landing.
    Wait(0.2f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gems[i]->transform().parent(), &Seat(i)->transform()) << "gem " << i << " goes to seat " << i;
    EXPECT_EQ(carried->transform().parent(), &ending->CrownMainPoint->transform());
    EXPECT_FALSE(Completed()) << "not before the carried gem has landed";
    EXPECT_FALSE(ending->Confetti->activeSelf());

    // At 3.1 s all have landed: a local position of zero means the gem sits exactly on its seat.
    // The gems of the line and the carried one end at different scales.
    Wait(2.0f);
    for (GemProperties* gem : gems) {
        EXPECT_TRUE(Near(gem->transform().localPosition(), glm::vec3(0.0f)));
        EXPECT_TRUE(Near(gem->transform().localScale(), glm::vec3(GemEnding::kSeatScale)));
    }
    EXPECT_TRUE(Near(carried->transform().localScale(), glm::vec3(GemEnding::kCentreScale)));
    EXPECT_TRUE(Completed()) << "the level pays its coins when the last gem is seated";
    EXPECT_FALSE(player->canCameraFollow);
    EXPECT_TRUE(ending->Confetti->activeSelf());
    EXPECT_TRUE(ending->Sparkle->activeSelf());
    EXPECT_TRUE(ending->CrownAnim->enabled());
}

// With no gems to seat, the timing stays the same: unpaid at 2.95 s and paid at 3.15 s. An empty
// line neither shortens the ending nor makes it fail.
TEST_F(GemEndingTest, AnEmptyLineSendsTheCarriedGemStraightToTheCentre) {
    CrossFinish();
    Wait(1.05f);
    EXPECT_EQ(carried->transform().parent(), &ending->CrownMainPoint->transform());
    Wait(1.9f);
    EXPECT_FALSE(Completed());
    Wait(0.2f);
    EXPECT_TRUE(Completed()) << "the ending never fails a level";
}

TEST_F(GemEndingTest, GemsInAnyStateAreSeatedButLostOnesAreNot) {
    const std::vector<GemProperties*> gems = Gather(3);
    // The three gems take different ways: the first is crushed, cut and coloured, the second only
    // crushed, the third lost before the finish. The ending must keep each look as it is and leave
    // seat 2 without the lost gem.
    line->Crush(&gems[0]->gameObject());
    line->Diamond_Shape(&gems[0]->gameObject());
    line->ChangeColor(&gems[0]->gameObject(), glm::vec4(0.3f, 0.9f, 0.4f, 1.0f));
    line->Crush(&gems[1]->gameObject());
    line->KillMold(&gems[2]->gameObject(), true);  // the front one is lost
    CrossFinish();
    Wait(3.2f);
    EXPECT_EQ(gems[0]->transform().parent(), &Seat(0)->transform());
    EXPECT_EQ(gems[1]->transform().parent(), &Seat(1)->transform());
    EXPECT_NE(gems[2]->transform().parent(), &Seat(2)->transform());
    EXPECT_FALSE(gems[2]->gameObject().activeSelf());
    EXPECT_EQ(Look(*gems[0]), "diamond");
    EXPECT_EQ(Look(*gems[1]), "raw");
    EXPECT_TRUE(Completed());
}

TEST_F(GemEndingTest, GemsBeyondTheCrownsSeatsFadeWhereTheyStand) {
    const std::vector<GemProperties*> gems = Gather(3);
    // One seat is left for three gems, and the cut must come before the finish is crossed. The
    // first gem takes the seat; the other two stay under Things and shrink to nothing, and the
    // level is still won.
    ending->CrownPoints.resize(1);
    CrossFinish();
    Wait(3.2f);
    EXPECT_EQ(gems[0]->transform().parent(), &Seat(0)->transform());
    for (GemProperties* gem : {gems[1], gems[2]}) {
        EXPECT_EQ(gem->transform().parent(), &things->transform());
        EXPECT_TRUE(Near(gem->transform().localScale(), glm::vec3(0.0f)));
    }
    EXPECT_TRUE(Completed());
}

TEST_F(GemEndingTest, TheEndingRunsOnceAndOnTime) {
    Gather(1);
    CrossFinish();
    Wait(1.5f);
    // If this call restarted the ending at 1.5 s, the coins would come at about 4.5 s and the
    // check at 3.2 s would fail. The last wait runs to 4.7 s, so a second payment from such a
    // restart would show in the total.
    ending->StartEnding();  // a second call must not start the seating over
    Wait(1.7f);
    EXPECT_TRUE(Completed());
    Wait(1.5f);
    EXPECT_EQ(GameData::Coins(), kReward) << "paid once";
}

}  // namespace
}  // namespace game::testing
