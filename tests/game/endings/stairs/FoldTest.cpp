// The staircase: colouring the steps and folding them down to a floor or a height.
#include "game/services/SetColor.h"
#include "tests/game/endings/stairs/StairsFixture.h"

namespace game::testing {
namespace {

struct FloorCase {
    int floor;
    float height;
    float ramp;
};

class FoldToFloor : public StairsTest, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(FoldToFloor, LowersTheStepsAboveItAndMovesTheDoorRamp) {
    const FloorCase c = GetParam();
    Open();
    // World heights are copied before the fold, because the loop below picks its expectation from
    // where each step stood.
    std::vector<float> before;
    for (const stairsData& step : stairs->Data) before.push_back(step.obj->transform().position().y);
    const glm::vec3 topBefore = stairs->Data.back().obj->transform().position();

    stairs->Handler_Stairs_Door(c.floor);
    EXPECT_NEAR(doorRamp->transform().localPosition().y, c.ramp, 1e-6f) << "the ramp moves at once";
    tw.RunSeconds(0.5f);
    const float half = stairs->Data.back().obj->transform().position().y;
    EXPECT_GT(half, c.height) << "halfway after half a second";
    EXPECT_LT(half, topBefore.y);
    tw.RunSeconds(0.55f);

    // For floor 1 this is 1.3 - 0.15 = 1.15, so the steps at 0.25 to 1.0 stay and the one at 1.25
    // comes down.
    const float h = c.height - 0.15f;
    for (std::size_t i = 0; i + 1 < stairs->Data.size(); ++i) {
        const float y = stairs->Data[i].obj->transform().position().y;
        if (before[i] > h)
            EXPECT_NEAR(y, h, 1e-5f) << "step " << i << " folds down";
        else
            EXPECT_EQ(y, before[i]) << "step " << i << " is at or below the floor and stays";
    }
    const glm::vec3 top = stairs->Data.back().obj->transform().position();
    EXPECT_NEAR(top.y, c.height, 1e-5f) << "the top step lands on the floor itself";
    EXPECT_EQ(top.x, topBefore.x);
    EXPECT_EQ(top.z, topBefore.z);
}

// Floor 7 lies beyond the three door heights of the fixture and expects the same values as floor
// 3.
INSTANTIATE_TEST_SUITE_P(Floors, FoldToFloor,
                         ::testing::Values(FloorCase{1, 1.3f, 1.3f}, FloorCase{2, 3.2f, 3.2f}, FloorCase{3, 5.7f, 5.7f},
                                           FloorCase{7, 5.7f, 5.7f}));

TEST_F(StairsTest, FoldingToAHeightLeavesTheRampAlone) {
    Open();
    const float ramp = doorRamp->transform().localPosition().y;
    stairs->Fold(2.0f);
    tw.RunSeconds(1.1f);
    EXPECT_EQ(doorRamp->transform().localPosition().y, ramp);
    // Step 20 starts at 0.25 * 21 = 5.25, above 2.0 - 0.15 = 1.85, so it folds.
    EXPECT_NEAR(stairs->Data[20].obj->transform().position().y, 1.85f, 1e-5f);
    EXPECT_NEAR(stairs->Data.back().obj->transform().position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(stairs->Data[3].obj->transform().position().y, 1.0f, 1e-5f) << "1.0 is below 1.85";
}

TEST_F(StairsTest, TheStepsTakeTheGradientFromItsStartToJustBeforeItsEnd) {
    Open();
    const std::size_t n = stairs->Data.size();
    ASSERT_EQ(n, stairs->all.size());
    // With 32 steps the samples are 0/32, 16/32 and 31/32, so even the last step stays short of
    // 1.0.
    for (std::size_t j : {std::size_t{0}, n / 2, n - 1}) {
        const glm::vec4 expected = stairs->col.Evaluate(static_cast<float>(j) / static_cast<float>(n));
        const auto* renderer = stairs->Data[j].obj->GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(renderer->color(), expected) << "step " << j;
        EXPECT_EQ(stairs->Data[j]._color.get(), stairs->_setColors[j].get());
    }
    EXPECT_NE(stairs->Data.back().obj->GetComponent<engine::MeshRenderer>()->color(), stairs->col.Evaluate(1.0f));
}

}  // namespace
}  // namespace game::testing
