// The stairs gate's two widths.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "game/endings/stairs/StairsGate.h"
#include "tests/support/TestWorld.h"

namespace game::testing {
namespace {

// Builds a stairs gate with two box colliders and checks which width is in force after a reward or
// a fail. The normal width sits on the gate itself and the reward width on a separate inactive
// object, so a reward can switch the gate off and still leave a collider standing. A fail keeps
// the gate and reshapes its own collider.
struct GateParts {
    engine::GameObject* gate;
    engine::BoxCollider* normal;
    engine::BoxCollider* reward;
    StairsGate* component;
};

GateParts MakeGate(engine::testing::TestWorld& tw) {
    GateParts p;
    p.gate = tw.Create("Gate");
    p.normal = p.gate->AddComponent<engine::BoxCollider>();
    // The sideways values differ from the 0 and 4 a fail sets, and height and depth are uneven, so
    // overwriting them would show.
    p.normal->SetCenter({1.0f, 0.5f, 0.2f});
    p.normal->SetSize({2.0f, 1.0f, 0.3f});
    engine::GameObject* rewardObject = tw.Create("Reward Width");
    p.reward = rewardObject->AddComponent<engine::BoxCollider>();
    rewardObject->SetActive(false);
    p.component = p.gate->AddComponent<StairsGate>();
    p.component->width = p.normal;
    p.component->rewardWidth = p.reward;
    return p;
}

TEST(StairsGateWidths, TheRewardWidthTakesOverFromTheGate) {
    engine::testing::TestWorld tw;
    GateParts p = MakeGate(tw);
    p.component->Onreward();
    EXPECT_FALSE(p.gate->activeSelf());
    EXPECT_TRUE(p.reward->gameObject().activeSelf());
}

TEST(StairsGateWidths, AFailSpansFourUnitsKeepingHeightAndDepth) {
    engine::testing::TestWorld tw;
    GateParts p = MakeGate(tw);
    p.component->onFail();
    EXPECT_EQ(p.normal->center(), glm::vec3(0.0f, 0.5f, 0.2f));
    EXPECT_EQ(p.normal->size(), glm::vec3(4.0f, 1.0f, 0.3f));
    EXPECT_TRUE(p.gate->activeSelf());
}

}  // namespace
}  // namespace game::testing
