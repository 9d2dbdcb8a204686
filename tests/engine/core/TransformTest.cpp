// Transform math: Euler angles, world and local poses, re-parenting with and without the world pose.
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"
#include "tests/support/Vectors.h"

namespace engine::testing {
namespace {

// Checks the transform math with small poses whose results can be worked out by hand. A table of
// Euler angles fixes the turning directions by where +z ends up, and the other tests build short
// parent chains and read positions and directions back. Vectors are compared with Near, since
// rotations leave rounding errors. The parent tests rely on one rule: a child's world position is
// its local position scaled, then rotated, then moved by its parent.
struct EulerCase {
    glm::vec3 euler;
    glm::vec3 forward;  // where +z ends up
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, TurnsForwardTheWayTheGameExpects) {
    const EulerCase& c = GetParam();
    // The last table row shows the order of turns: a pitch of 45 takes +z to (0, -0.707, 0.707),
    // and the yaw of 180 then flips z, giving (0, -0.707, -0.707).
    EXPECT_TRUE(Near(EulerToQuat(c.euler) * glm::vec3(0, 0, 1), c.forward));
    // Reading the angles back gives a rotation that does the same.
    EXPECT_TRUE(Near(EulerToQuat(QuatToEuler(EulerToQuat(c.euler))) * glm::vec3(0, 0, 1), c.forward));
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerTest,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}},        // no turn
                                           EulerCase{{0, 90, 0}, {1, 0, 0}},       // yaw right
                                           EulerCase{{0, -90, 0}, {-1, 0, 0}},     // yaw left
                                           EulerCase{{90, 0, 0}, {0, -1, 0}},      // pitch down
                                           EulerCase{{0, 0, 90}, {0, 0, 1}},       // roll keeps forward
                                           EulerCase{{45, 180, 0}, {0, -0.70710678f, -0.70710678f}}));

TEST(Transform, EulerAnglesReadBackInZeroTo360) {
    TestWorld tw;
    GameObject* o = tw.Create();
    o->transform().SetLocalEulerAngles({-30, 370, 0});
    // -30 + 360 is 330 and 370 - 360 is 10. The wider tolerance allows for the trip through a
    // quaternion.
    EXPECT_TRUE(Near(o->transform().localEulerAngles(), {330, 10, 0}, 1e-3f));
}

TEST(Transform, WorldPoseFollowsParents) {
    TestWorld tw;
    GameObject* parent = tw.Create("P");
    GameObject* child = tw.Create("C");
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({0, 0, 2});
    parent->transform().SetPosition({1, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    // The local (0, 0, 2) is scaled to (0, 0, 4), turned by the yaw of 90 to (4, 0, 0) and moved
    // by (1, 0, 0).
    EXPECT_TRUE(Near(child->transform().position(), {5, 0, 0}));
    EXPECT_TRUE(Near(child->transform().forward(), {1, 0, 0}));

    child->transform().SetPosition({1, 0, 0});
    // The child now sits on the parent's own position, so its local position is zero whatever the
    // rotation and scale.
    EXPECT_TRUE(Near(child->transform().localPosition(), {0, 0, 0}));
    // The way back undoes the steps in reverse: minus (1, 0, 0) is (4, 0, 0), turned back it is
    // (0, 0, 4), and halved it is (0, 0, 2).
    EXPECT_TRUE(Near(parent->transform().InverseTransformPoint({5, 0, 0}), {0, 0, 2}));
}

TEST(Transform, ReparentingKeepsOrLeavesTheWorldPose) {
    TestWorld tw;
    GameObject* parent = tw.Create("P");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});

    GameObject* kept = tw.Create("Kept");
    kept->transform().SetPosition({0, 1, 0});
    // With true the local pose is worked out anew, so the object stays where it is in the world
    // and does not take on the parent's yaw.
    ASSERT_TRUE(kept->transform().SetParent(&parent->transform(), true));
    EXPECT_TRUE(Near(kept->transform().position(), {0, 1, 0}));
    EXPECT_TRUE(Near(kept->transform().forward(), {0, 0, 1}));

    GameObject* moved = tw.Create("Moved");
    moved->transform().SetPosition({0, 1, 0});
    ASSERT_TRUE(moved->transform().SetParent(&parent->transform(), false));
    EXPECT_TRUE(Near(moved->transform().localPosition(), {0, 1, 0}));
    // With false the local (0, 1, 0) is kept and read in the parent's space. It lies on the yaw
    // axis, so the turn leaves it alone and only the move by 10 shows.
    EXPECT_TRUE(Near(moved->transform().position(), {10, 1, 0}));

    // Back to the root keeping the world pose.
    kept->transform().SetParent(nullptr, true);
    EXPECT_TRUE(Near(kept->transform().position(), {0, 1, 0}));
}

TEST(Transform, RefusesCycles) {
    TestWorld tw;
    GameObject* a = tw.Create("A");
    GameObject* b = tw.Create("B");
    b->transform().SetParent(&a->transform());
    // A refused call returns false and changes nothing, so the parent checked below is still null.
    // Both a descendant and the object itself are refused.
    EXPECT_FALSE(a->transform().SetParent(&b->transform()));
    EXPECT_FALSE(a->transform().SetParent(&a->transform()));
    EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST(Transform, FindsDescendantsByPathAndReportsItsOwn) {
    TestWorld tw;
    GameObject* root = tw.Create("Root");
    GameObject* mid = tw.Create("Mid");
    GameObject* leaf = tw.Create("Leaf");
    mid->transform().SetParent(&root->transform());
    leaf->transform().SetParent(&mid->transform());
    EXPECT_EQ(root->transform().Find("Mid/Leaf"), &leaf->transform());
    EXPECT_EQ(root->transform().Find("Leaf"), nullptr) << "Find looks at children, then their children by path";
    EXPECT_EQ(root->transform().Find("Mid/Nope"), nullptr);
    // The path starts with the root's own name, whereas a path given to Find starts below the
    // object it is called on.
    EXPECT_EQ(leaf->transform().path(), "Root/Mid/Leaf");
}

TEST(Transform, MovingAParentChangesTheChildsWorldVersion) {
    TestWorld tw;
    GameObject* parent = tw.Create("P");
    GameObject* child = tw.Create("C");
    child->transform().SetParent(&parent->transform());
    (void)child->transform().position();  // a reader syncs, then waits for the next change
    // Taken after the read above, so that a difference can only come from moving the parent.
    const auto before = child->transform().worldVersion();
    parent->transform().SetPosition({0, 0, 3});
    // The child itself was not touched; its version changes because its world pose depends on the
    // parent.
    EXPECT_NE(child->transform().worldVersion(), before);
    EXPECT_TRUE(Near(child->transform().position(), {0, 0, 3}));
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    TestWorld tw;
    GameObject* o = tw.Create();
    o->transform().SetPosition({0, 0, 0});
    o->transform().LookAt({3, 0, 3});
    EXPECT_TRUE(Near(o->transform().forward(), glm::normalize(glm::vec3(1, 0, 1))));
    // The target is at the same height, so the turn is pure yaw and up must stay +y, with no roll.
    EXPECT_TRUE(Near(o->transform().up(), {0, 1, 0}));
}

}  // namespace
}  // namespace engine::testing
