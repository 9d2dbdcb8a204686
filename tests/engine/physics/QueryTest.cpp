// Ray casts and overlap queries: nearest hit, layers, triggers, shapes with their world scale,
// and changes made since the last physics step.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

// Checks ray casts and sphere overlaps against distances that follow from the size and place of
// simple shapes. One fixture lines up a trigger and two solid boxes along z, and ray cases differ
// in origin, mask, length and trigger flag to pick out one of them or none. Shape cases build a
// single collider and infer its world size from where a ray meets it. Queries here mostly run with
// no step since the last change, so they depend on the physics world taking in pending changes
// itself. Two further tests cover a very long box and the height of the static tree.
constexpr int kNearLayer = 8;

class QueryTest : public PhysicsTest {
protected:
    QueryTest() {
        tw.world().layers().SetName(kNearLayer, "Near");
        Box("Mist", {0, 0, 2}, {1, 1, 1}, true);                    // a trigger, faces at z 1.5
        Box("Near", {0, 0, 5}, {1, 1, 1})->SetLayer(kNearLayer);  // faces at z 4.5
        Box("Far", {0, 0, 10}, {1, 1, 1});                         // faces at z 9.5
    }
};

struct RayCase {
    const char* name;
    glm::vec3 origin, direction;
    float maxDistance;
    unsigned mask;
    bool hitTriggers;
    // Also decides whether a hit is expected at all; with nullptr the distance is not looked at.
    const char* expected;  // object hit, or nullptr
    float distance;
};

class RaycastTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, HitsTheNearestColliderItMayHit) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    const bool any = Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, hit, c.hitTriggers);
    ASSERT_EQ(any, c.expected != nullptr) << c.name;
    // A miss leaves nothing to compare. Returning here also keeps the zero direction case away
    // from the normalize below, which would divide by zero.
    if (!any) return;
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
    const glm::vec3 dir = glm::normalize(c.direction);
    // The distance is in world units and not in multiples of the direction: a direction of (0, 0,
    // 3) must still report 4.5, not 1.5.
    EXPECT_NEAR(glm::distance(hit.point, c.origin + dir * c.distance), 0.0f, 1e-3f) << c.name;
    // The cases run along z into faces square to it, so the normal is exactly the reversed
    // direction.
    EXPECT_NEAR(glm::distance(hit.normal, -dir), 0.0f, 1e-3f) << c.name << ": faces hit head on";
}

// A mask has one bit per layer, so kAll & ~(1u << kNearLayer) means every layer but Near's.
constexpr unsigned kAll = LayerMask::kEverything;

// Rays from z 20 meet the back faces: Far's at 10.5 after 9.5 units and, when only Near's layer
// counts, Near's at 5.5 after 14.5. The "too short" ray ends at 4.4, just before the face at 4.5.
// The one starting inside Near passes out of it and reaches Far at 9.5 - 5 = 4.5.
INSTANTIATE_TEST_SUITE_P(Rays, RaycastTest, ::testing::Values(
    RayCase{"nearest solid, trigger skipped", {0, 0, 0}, {0, 0, 1}, 100, kAll, false, "Near", 4.5f},
    RayCase{"triggers when asked", {0, 0, 0}, {0, 0, 1}, 100, kAll, true, "Mist", 1.5f},
    RayCase{"excluded layer skipped", {0, 0, 0}, {0, 0, 1}, 100, kAll & ~(1u << kNearLayer), false, "Far", 9.5f},
    RayCase{"only the named layer", {0, 0, 20}, {0, 0, -1}, 100, 1u << kNearLayer, false, "Near", 14.5f},
    RayCase{"direction need not be unit length", {0, 0, 0}, {0, 0, 3}, 100, kAll, false, "Near", 4.5f},
    RayCase{"from the far side", {0, 0, 20}, {0, 0, -1}, 100, kAll, false, "Far", 9.5f},
    RayCase{"too short", {0, 0, 0}, {0, 0, 1}, 4.4f, kAll, false, nullptr, 0},
    RayCase{"infinite length", {0, 0, -100}, {0, 0, 1}, std::numeric_limits<float>::infinity(), kAll, false, "Near", 104.5f},
    RayCase{"pointing away", {0, 0, 0}, {0, 0, -1}, 100, kAll, true, nullptr, 0},
    RayCase{"empty mask", {0, 0, 0}, {0, 0, 1}, 100, 0u, true, nullptr, 0},
    RayCase{"zero direction", {0, 0, 0}, {0, 0, 0}, 100, kAll, true, nullptr, 0},
    RayCase{"starting inside a box does not hit it", {0, 0, 5}, {0, 0, 1}, 100, kAll, false, "Far", 4.5f}));

struct ShapeCase {
    const char* name;
    std::function<void(GameObject&)> make;  // the object sits at the origin
    glm::vec3 origin, direction;
    float distance;
};

class ShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

// The expected distance is the ray's start distance minus the shape's extent towards it: a box of
// size 4 reaches 2 from its centre, so a ray from x 10 travels 8. No step runs between making the
// shape and casting.
TEST_P(ShapeTest, ShapesTakeTheirSizeCentreAndWorldScale) {
    const ShapeCase& c = GetParam();
    GameObject* o = tw.Create("Shape");
    c.make(*o);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, 100, kAll, hit)) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest, ::testing::Values(
    ShapeCase{"box size", [](GameObject& o) { o.AddComponent<BoxCollider>()->SetSize({4, 1, 1}); }, {10, 0, 0}, {-1, 0, 0}, 8},
    ShapeCase{"box scaled", [](GameObject& o) {
        o.transform().SetLocalScale({1, 1, 3});
        o.AddComponent<BoxCollider>();
    }, {0, 0, -10}, {0, 0, 1}, 8.5f},
    ShapeCase{"box under a scaled parent", [](GameObject& o) {
        GameObject* parent = GameObject::Create("Parent");
        parent->transform().SetLocalScale({2, 2, 2});
        // Passing false keeps the local values, so the object takes on the parent's scale of 2.
        // The unit box then reaches 1 up and the ray travels 9; with its world scale preserved it
        // would be 9.5.
        o.transform().SetParent(&parent->transform(), false);
        o.AddComponent<BoxCollider>();
    }, {0, 10, 0}, {0, -1, 0}, 9},
    ShapeCase{"box centre", [](GameObject& o) { o.AddComponent<BoxCollider>()->SetCenter({0, 0, 2}); }, {0, 0, 10}, {0, 0, -1}, 7.5f},
    ShapeCase{"box centre turns with the object", [](GameObject& o) {
        o.transform().SetEulerAngles({0, 90, 0});  // local +z now points along world +x
        o.AddComponent<BoxCollider>()->SetCenter({0, 0, 2});
    }, {10, 0, 0}, {-1, 0, 0}, 7.5f},
    ShapeCase{"box turns with the object", [](GameObject& o) {
        // The turn carries the long side from x to z, so the ray meets the side that reaches only
        // 0.5. Ignoring the rotation would give 8 instead of 9.5.
        o.transform().SetEulerAngles({0, 90, 0});
        o.AddComponent<BoxCollider>()->SetSize({4, 1, 1});
    }, {10, 0, 0}, {-1, 0, 0}, 9.5f},
    ShapeCase{"sphere takes the largest scale", [](GameObject& o) {
        // A sphere cannot be stretched, so the largest factor, 3, applies in all directions. The
        // ray comes along x, where the scale is 1, and still meets a radius of 3.
        o.transform().SetLocalScale({1, 3, 2});
        o.AddComponent<SphereCollider>()->SetRadius(1);
    }, {10, 0, 0}, {-1, 0, 0}, 7},
    ShapeCase{"capsule along y", [](GameObject& o) {
        auto* c = o.AddComponent<CapsuleCollider>();
        c->SetRadius(0.5f);
        // The height of 4 includes the caps, so the top is at 2 and the ray travels 8.
        c->SetHeight(4);
    }, {0, 10, 0}, {0, -1, 0}, 8},
    ShapeCase{"capsule along x", [](GameObject& o) {
        auto* c = o.AddComponent<CapsuleCollider>();
        c->SetHeight(4);
        c->SetDirection(0);
    }, {10, 0, 0}, {-1, 0, 0}, 8},
    ShapeCase{"capsule along z, side on", [](GameObject& o) {
        auto* c = o.AddComponent<CapsuleCollider>();
        c->SetHeight(4);
        // The ray comes down at z 1, which is beyond the radius of an upright capsule, so it hits
        // only if the shape really lies along z.
        c->SetDirection(2);
    }, {0, 10, 1}, {0, -1, 0}, 9.5f},
    ShapeCase{"capsule shorter than its caps is a sphere", [](GameObject& o) {
        auto* c = o.AddComponent<CapsuleCollider>();
        c->SetRadius(1);
        // The caps alone need a height of 2, so the radius wins and the shape reaches 1 from its
        // centre.
        c->SetHeight(0.5f);
    }, {0, 10, 0}, {0, -1, 0}, 9},
    ShapeCase{"capsule height scaled along its axis", [](GameObject& o) {
        o.transform().SetLocalScale({1, 2, 1});
        auto* c = o.AddComponent<CapsuleCollider>();
        // Scale 2 along the axis makes the height 4, which puts the top at 2.
        c->SetHeight(2);
    }, {0, 10, 0}, {0, -1, 0}, 8}));

// No step runs in this test, so each query must pick up the change made just before it. The
// changes build on each other and their order matters.
TEST_F(QueryTest, QueriesSeeChangesMadeSinceTheLastStep) {
    RaycastHit hit;
    GameObject* near = GameObject::Find("Near");
    near->transform().SetPosition({0, 0, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, kAll, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f) << "moved by code";

    // Near is centred at z 3, so a depth of 3 brings its front face from 2.5 to 1.5.
    near->GetComponent<BoxCollider>()->SetSize({1, 1, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, kAll, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f) << "resized";

    near->GetComponent<Collider>()->SetTrigger(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, kAll, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Far") << "turned into a trigger";

    // Mist and Near are triggers by now and skipped by default, so with Far disabled nothing solid
    // is left on the ray.
    GameObject::Find("Far")->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, kAll, hit)) << "disabled";

    GameObject* added = Box("Added", {0, 0, 7}, {1, 1, 1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, kAll, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Added");
    added->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, kAll, hit)) << "deactivated";
}

TEST_F(QueryTest, AResizedColliderMeetsRaysItsOldSizeMissed) {
    GameObject* wall = Box("Wall", {0, 0, 30}, {1, 1, 1});
    // The step lets the physics world take in the wall at its old size, so the resize has to
    // update bounds that are already stored.
    tw.Step();
    RaycastHit hit;
    // The boxes reach only 0.5 to either side, so a ray at x 3 passes them all.
    ASSERT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, 100, kAll, hit));
    wall->GetComponent<BoxCollider>()->SetSize({8, 1, 1});
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, 100, kAll, hit)) << "widened to x -4..4";
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
}

TEST_F(PhysicsTest, StraightDownRaysFindOneLongGroundBoxEverywhere) {
    Box("Ground", {0, -0.25f, 1000}, {6, 0.5f, 2000});  // top at y 0, z 0..2000
    int missed = 0;
    // About 5400 rays at uneven spacing, so that many different places along the box are tried.
    for (float z = 0.1f; z < 2000.0f; z += 0.37f) {
        RaycastHit hit;
        const bool any = Physics::Raycast({1.3f, 1.0f, z}, {0, -1, 0}, std::numeric_limits<float>::infinity(), kAll, hit);
        // A hit at the wrong height counts as a miss too, and counting gives one failure in place
        // of thousands.
        if (!any || std::abs(hit.point.y) > 1e-4f) ++missed;
    }
    EXPECT_EQ(missed, 0);
}

// Pieces arrive in order along z, an order that can make a tree grow lopsided if nothing
// rebalances it. A balanced tree over 2000 leaves needs 11 levels, since 2^11 = 2048, and 4000
// leaves need 12, since 2^12 = 4096.
TEST_F(PhysicsTest, ALevelBuiltPieceByPieceGetsABalancedBroadphase) {
    for (int i = 0; i < 2000; ++i) Box("Piece " + std::to_string(i), {0, 1, 10 + 2.5f * static_cast<float>(i)}, {2, 2, 0.5f}, true);
    EXPECT_LE(physics().staticTreeHeight(), 11) << "2000 pieces need 11 halvings";
    for (int i = 0; i < 2000; ++i) Box("More " + std::to_string(i), {4, 1, 10 + 2.5f * static_cast<float>(i)}, {2, 2, 0.5f}, true);
    EXPECT_LE(physics().staticTreeHeight(), 12) << "a second level's pieces are rebuilt in too";
}

TEST_F(QueryTest, OverlapSphereListsTheCollidersItTouches) {
    // Keeps the order of the results, so the comparisons below check the order as well as the
    // contents.
    auto names = [](const std::vector<Collider*>& colliders) {
        std::vector<std::string> out;
        for (Collider* c : colliders) out.push_back(c->gameObject().name());
        return out;
    };
    using Names = std::vector<std::string>;
    // The sphere spans z 1.5 to 5.5 and so touches Mist as well, but triggers are left out unless
    // asked for. Far begins at 9.5, out of reach.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 3.5f}, 2)), (Names{"Near"})) << "reaches Near only";
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 3.5f}, 2, kAll, true)), (Names{"Mist", "Near"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 5}, 20)), (Names{"Near", "Far"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 5}, 20, kAll & ~(1u << kNearLayer))), (Names{"Far"}));
    // The sphere's lowest point is at y 2, well above the boxes' tops at 0.5, so the list comes
    // back empty.
    EXPECT_TRUE(Physics::OverlapSphere({0, 3, 5}, 1).empty());
}

}  // namespace
}  // namespace engine::testing
