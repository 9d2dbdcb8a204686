// The gem line: loose gems join it at the front and it follows the gem she carries.
#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/levels/stack/StackLine.h"
#include "tests/game/levels/stack/StackFixture.h"

namespace game::testing {
namespace {

// Runs the mother into loose gems and checks how the line takes them in, places them and shrinks
// them. Gems are listed in joining order, so the last entry is the front of the line, farthest
// from her. Most of the steering checks move the carried gem directly and then step the world,
// which makes the line's answer measurable frame by frame. A frame lasts 0.02 s.
class GemLineTest : public StackTest {
protected:
    void SetUp() override { Open(); }
};

TEST_F(GemLineTest, AGemOnTheLaneJoinsAtTheFrontAndBecomesPartOfTheLine) {
    GemProperties* gem = PlaceGem(6.0f);
    engine::GameObject& o = gem->gameObject();
    RunPast(5.5f);  // the carried gem reaches it first

    ASSERT_EQ(Line(), std::vector<GemProperties*>{gem});
    EXPECT_TRUE(o.CompareTag("Player")) << "a gem of the line passes the gates as the runner does";
    const auto* rigid = o.GetComponent<engine::Rigidbody>();
    ASSERT_NE(rigid, nullptr) << "without a body the gem's trigger reports nothing while it is moved";
    EXPECT_TRUE(engine::HasConstraint(rigid->constraints, engine::RigidbodyConstraints::FreezeRotation |
                                                             engine::RigidbodyConstraints::FreezePositionY));
    EXPECT_FALSE(o.GetComponent<Pickable_Gem>()->enabled());
    EXPECT_EQ(o.transform().parent(), &things->transform());
    const Strings cues = TakeCues();
    EXPECT_NE(std::find(cues.begin(), cues.end(), "Pick1 1"), cues.end()) << ::testing::PrintToString(cues);

    // It rides 1.25 ahead of the carried gem, at its own height.
    Wait(0.5f);
    const glm::vec3 ahead = carried->transform().position();
    EXPECT_NEAR(o.transform().position().z, ahead.z + stack::kSpacing, 1e-4f);
    EXPECT_NEAR(o.transform().position().y, 0.0f, 1e-4f);
}

// The expected z grows by one spacing a gem, so with 1.25 the third rides 3.75 ahead of the
// carried one. The tight tolerance shows that nothing lags along the track.
TEST_F(GemLineTest, GemsJoinInTheOrderTheyAreReachedEachOneAheadOfTheLast) {
    const std::vector<GemProperties*> gems = Gather(3);
    Wait(0.3f);
    float z = carried->transform().position().z;
    for (GemProperties* gem : Line()) {
        z += stack::kSpacing;
        EXPECT_NEAR(gem->transform().position().z, z, 1e-4f) << gem->gameObject().name();
    }
    // A gem of the line that touches a joined one again is not listed twice.
    line->IncreaseMold(&gems[1]->gameObject());
    EXPECT_EQ(Line(), gems);
}

// Timing counts from the frame the gem is listed, so the loop stops right there. After 3 frames
// only the new gem may have grown; after 8 the 0.1 s delay is over and the carried one has grown
// too.
TEST_F(GemLineTest, TheJoinPulseRunsFromTheNewGemBackToTheCarriedOne) {
    GemProperties* gem = PlaceGem(6.0f);
    Run();
    for (int frame = 0; frame < 200 && line->AllObjsToFollow.empty(); ++frame) tw.Step();
    ASSERT_EQ(Line().size(), 1u);
    // The new gem's resting size serves as the reference for the carried gem as well.
    const glm::vec3 rest = gem->initObjSize;
    tw.Step(3);  // 0.06 s
    EXPECT_GT(gem->transform().localScale().x, rest.x + 0.05f) << "the new gem swells at once";
    EXPECT_NEAR(carried->transform().localScale().x, rest.x, 1e-4f) << "the carried gem waits 0.1 s";
    tw.Step(5);  // 0.16 s
    EXPECT_GT(carried->transform().localScale().x, rest.x + 0.05f);
    Wait(0.6f);
    EXPECT_TRUE(Near(gem->transform().localScale(), rest)) << "the curve falls back, and so does the gem";
    EXPECT_TRUE(Near(carried->transform().localScale(), rest));
}

// One step after a jump to x 2 the first gem is part of the way there and the second, which
// follows the first, is less far.
TEST_F(GemLineTest, TheLineSnakesBehindHerSteeringButStaysOnTheTrack) {
    Gather(2);
    // She steps to the side: the line follows with a lag, item by item.
    carried->transform().SetLocalPosition({2.0f, 0.0f, kCarried});
    tw.Step();
    const float first = Line()[0]->transform().position().x;
    const float second = Line()[1]->transform().position().x;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 2.0f) << "only x lags";
    EXPECT_LT(second, first) << "each gem follows the one behind it";

    // Beyond the edge, every target stays at the edge.
    player->RampWidth = 1.5f;
    // A second is time enough for the lag to die out, so both gems rest on the edge at 1.5
    // although the carried gem is still at 2.
    Wait(1.0f);
    for (GemProperties* gem : Line()) EXPECT_NEAR(gem->transform().position().x, 1.5f, 1e-3f);
}

// The carried gem jumps to 2.5 and the lag is capped at 0.5, so a single step must already bring
// the gem to 2.0.
TEST_F(GemLineTest, AnItemNeverLagsMoreThanTheMaxDistanceWhenOneIsSet) {
    Gather(1);
    line->maxDistance = 0.5f;
    carried->transform().SetLocalPosition({2.5f, 0.0f, kCarried});
    tw.Step();
    EXPECT_NEAR(Line()[0]->transform().position().x, 2.0f, 1e-4f);
}

// The carried gem is moved both sideways and forward, so a line that still followed on either axis
// would show it.
TEST_F(GemLineTest, TheLineStandsStillWhileSheMayNotMoveForward) {
    Gather(2);
    player->CanMoveForword = false;
    // With two gems, index 1 is the front one.
    const glm::vec3 front = Line()[1]->transform().position();
    carried->transform().SetLocalPosition({1.5f, 0.0f, kCarried + 3.0f});
    Wait(0.5f);
    EXPECT_TRUE(Near(Line()[1]->transform().position(), front));
}

// With two gems the first two calls each shrink one and return false. The third finds none left,
// returns true and stops her.
TEST_F(GemLineTest, ShrinkingFromTheFrontTakesOneGemACallThenHoldsHer) {
    const std::vector<GemProperties*> gems = Gather(2);
    EXPECT_FALSE(line->CollectItems());
    // Gives the shrink time to finish before the sizes are compared.
    Wait(0.3f);
    EXPECT_TRUE(Near(gems[1]->transform().localScale(), glm::vec3(0.0f))) << "the front gem goes first";
    EXPECT_FALSE(Near(gems[0]->transform().localScale(), glm::vec3(0.0f)));
    EXPECT_FALSE(line->CollectItems());
    EXPECT_FALSE(player->TempStop);
    EXPECT_TRUE(line->CollectItems());
    EXPECT_TRUE(player->TempStop);
    // The list keeps its length, so its size does not tell how many gems have been collected.
    EXPECT_EQ(Line(), gems) << "shrunk gems stay listed";
}

}  // namespace
}  // namespace game::testing
