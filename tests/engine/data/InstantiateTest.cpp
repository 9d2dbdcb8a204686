// Deep copies: inner references move to the copies, outer ones stay.
#include <gtest/gtest.h>

#include "tests/engine/data/DataFixture.h"

namespace engine::testing {
namespace {

// Builds objects from JSON, a template file or code, copies them with Instantiate and compares
// each copy with its original. The tests rely on reflection deciding what a copy carries over:
// reflected fields are copied, while other members start from their defaults. They also cover
// where a copy is placed, which scene it lands in, and that its Awake runs only once its fields
// are filled in.
class InstantiateTest : public DataTest {};

TEST_F(InstantiateTest, RemapsInnerReferencesAndKeepsOuterOnes) {
    auto roots = Build(R"([
      {"name": "Outside"},
      {"name": "Root", "components": [{"type": "Door", "frame": "Root/Child", "hinges": ["Outside", "Root"],
                                       "entries": [{"item": "Root/Child"}],
                                       "onOpen": [{"target": "Root/Child", "component": "Door", "method": "Open"}]}],
       "children": [{"name": "Child", "active": false, "components": [{"type": "Door", "partner": "Root"}]}]}
    ])");
    ASSERT_EQ(roots.size(), 2u);
    GameObject* outside = roots[0];
    GameObject* original = roots[1];
    // This member is not reflected, so the nonzero value would show up in the copy only if
    // Instantiate copied raw members.
    original->GetComponent<Door>()->opened = 5;

    GameObject* copy = Instantiate(*original);
    ASSERT_NE(copy, original);
    GameObject* copyChild = &copy->transform().GetChild(0)->gameObject();
    const Door* door = copy->GetComponent<Door>();
    EXPECT_EQ(door->frame.get(), copyChild);
    EXPECT_EQ(door->hinges[0].get(), outside) << "outside the copied tree: same target";
    EXPECT_EQ(door->hinges[1].get(), copy);
    EXPECT_EQ(door->entries[0].item.get(), copyChild) << "references inside structs move too";
    EXPECT_EQ(door->onOpen.calls[0].target.get(), copyChild) << "and event targets";
    EXPECT_EQ(copyChild->GetComponent<Door>()->partner.get(), door);
    EXPECT_FALSE(copyChild->activeSelf());
    EXPECT_EQ(door->opened, 0) << "unreflected members start from their defaults";

    // Checks by effect that the copied event is bound to the copy: the count rises on the copy's
    // child and stays 0 on the original's child.
    door->onOpen.Invoke();
    EXPECT_EQ(copyChild->GetComponent<Door>()->opened, 1);
    EXPECT_EQ(original->transform().GetChild(0)->gameObject().GetComponent<Door>()->opened, 0);
}

TEST_F(InstantiateTest, PlacesTheCopyUnderAParent) {
    auto roots = Build(R"([{"name": "Thing", "position": [1, 0, 0]}, {"name": "Holder", "position": [0, 0, 10]}])");
    ASSERT_EQ(roots.size(), 2u);
    // Without the third argument the original's local position (1, 0, 0) is kept under Holder at
    // (0, 0, 10), which gives (1, 0, 10) in the world. Passing true keeps the world position
    // instead, so the copy stays at (1, 0, 0).
    GameObject* local = Instantiate(*roots[0], &roots[1]->transform());
    EXPECT_EQ(local->transform().position(), glm::vec3(1, 0, 10));
    GameObject* world = Instantiate(*roots[0], &roots[1]->transform(), true);
    EXPECT_EQ(world->transform().position(), glm::vec3(1, 0, 0));
    GameObject* placed = Instantiate(*roots[0], glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(placed->transform().position(), glm::vec3(0, 5, 0));
}

TEST_F(InstantiateTest, ATemplateChangedAtRunTimeChangesLaterCopies) {
    WriteFile("resources/Items/Bottle.json", R"({"object": {"name": "Bottle", "components": [{"type": "Door", "speed": 1}]}})");
    GameObject* bottle = Resources::LoadTemplate("Items/Bottle");
    ASSERT_NE(bottle, nullptr);
    EXPECT_FALSE(bottle->activeInHierarchy()) << "templates never run";
    GameObject* first = Instantiate(*bottle);
    // The first copy already holds its own speed of 1, so only the copy made after this change
    // gets 9.
    bottle->GetComponent<Door>()->speed = 9;
    GameObject* second = Instantiate(*bottle);
    EXPECT_FLOAT_EQ(first->GetComponent<Door>()->speed, 1.0f);
    EXPECT_FLOAT_EQ(second->GetComponent<Door>()->speed, 9.0f);
    EXPECT_TRUE(second->activeInHierarchy());
    // The template is inactive in its hierarchy, but a copy of it is active and belongs to the
    // active scene.
    EXPECT_EQ(second->scene(), &tw.world().scenes().activeScene());
}

TEST_F(InstantiateTest, CopiesWakeAfterTheirFieldsAreSet) {
    struct Waker : Component {
        float speed = 0.0f;
        // Tells three outcomes apart: -1 means Awake never ran, 0 means it ran before speed was
        // copied, and 3 means it ran afterwards. It is not reflected, so the copy's value can only
        // come from its own Awake.
        float seen = -1.0f;
        void Awake() override { seen = speed; }
        static void Reflect(TypeBuilder<Waker>& t) { t.Field("speed", &Waker::speed); }
    };
    RegisterComponent<Waker>("Waker");
    GameObject* o = tw.Create("W");
    o->AddComponent<Waker>()->speed = 3.0f;
    GameObject* copy = Instantiate(*o);
    EXPECT_FLOAT_EQ(copy->GetComponent<Waker>()->seen, 3.0f);
}

}  // namespace
}  // namespace engine::testing
