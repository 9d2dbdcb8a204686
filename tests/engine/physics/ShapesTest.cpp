// The yes-or-no overlap tests behind triggers: exact at the edges that matter (touching is not
// overlapping, turned boxes meet edge to edge, capsules pass between their end points), and in
// agreement with Bullet's contact test, which decided triggers before, away from grazing contact.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/physics/Dynamics.h"
#include "engine/physics/Shapes.h"

namespace engine::physics_detail {
namespace {

// Takes half extents, not full sizes. glm's quaternion constructor puts w first, so the default
// (1, 0, 0, 0) means no turn. The matrix's columns become the box's unit axes, which Separation
// and Orientation read back.
WorldShape Box(glm::vec3 center, glm::vec3 half, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.center = center;
    s.half = half;
    s.axes = glm::mat3_cast(rotation);
    return s;
}

WorldShape Sphere(glm::vec3 center, float radius) {
    WorldShape s;
    s.kind = WorldShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

// halfLength runs from the centre to the middle of an end cap, so the tip lies radius further out.
// In the end cap case below the capsule reaches down to 1.5 - 0.6 - 0.41 = 0.49, just under the
// box's top at 0.5. The axis is normalized here so that cases can pass a plain direction such as
// {1, -1, 0}; it must not be zero.
WorldShape Capsule(glm::vec3 center, glm::vec3 axis, float halfLength, float radius) {
    WorldShape s;
    s.kind = WorldShape::Kind::Capsule;
    s.center = center;
    s.axis = glm::normalize(axis);
    s.halfLength = halfLength;
    s.radius = radius;
    return s;
}

glm::quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

struct OverlapCase {
    const char* name;
    WorldShape a, b;
    bool overlap;
};

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {};

// Each case is asked in both orders, since the answer for two different kinds must not depend on
// which one comes first.
TEST_P(OverlapTest, DecidesAtTheEdge) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(Overlap(c.a, c.b), c.overlap) << c.name;
    EXPECT_EQ(Overlap(c.b, c.a), c.overlap) << c.name << ", sides swapped";
}

const float kDiagonal = std::sqrt(0.5f);  // half the diagonal of a unit square

INSTANTIATE_TEST_SUITE_P(Edges, OverlapTest, ::testing::Values(
    OverlapCase{"boxes face to face, touching", Box({0, 0, 0}, glm::vec3(0.5f)), Box({1, 0, 0}, glm::vec3(0.5f)), false},
    OverlapCase{"boxes face to face, a hair inside", Box({0, 0, 0}, glm::vec3(0.5f)), Box({0.999f, 0, 0}, glm::vec3(0.5f)), true},
    OverlapCase{"turned box's corner just in", Box({0, 0, 0}, glm::vec3(0.5f), AboutZ(45)),
                Box({0.5f + kDiagonal - 0.01f, 0, 0}, glm::vec3(0.5f)), true},
    OverlapCase{"turned box's corner just short", Box({0, 0, 0}, glm::vec3(0.5f), AboutZ(45)),
                Box({0.5f + kDiagonal + 0.01f, 0, 0}, glm::vec3(0.5f)), false},
    // Two boxes turned about different axes: only an edge-against-edge axis separates them.
    OverlapCase{"crossed edges apart", Box({0, 0, 0}, glm::vec3(0.5f), glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0))),
                Box({0, 2 * kDiagonal + 0.01f, 0}, glm::vec3(0.5f), glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1))), false},
    OverlapCase{"crossed edges in", Box({0, 0, 0}, glm::vec3(0.5f), glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0))),
                Box({0, 2 * kDiagonal - 0.01f, 0}, glm::vec3(0.5f), glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1))), true},
    OverlapCase{"sphere touching a face", Box({0, 0, 0}, glm::vec3(0.5f)), Sphere({1.5f, 0, 0}, 1.0f), false},
    OverlapCase{"sphere inside a box", Box({0, 0, 0}, glm::vec3(2.0f)), Sphere({0.3f, 0, 0}, 0.1f), true},
    OverlapCase{"sphere near a corner, off the diagonal", Box({0, 0, 0}, glm::vec3(0.5f)), Sphere({1.2f, 1.2f, 0}, 0.95f), false},
    OverlapCase{"capsule across a box, both ends outside", Box({0, 0, 0}, glm::vec3(0.5f)), Capsule({0, 0, 0}, {1, 0, 0}, 3, 0.1f), true},
    OverlapCase{"capsule passing an edge within its radius", Box({0, 0, 0}, glm::vec3(0.5f)),
                Capsule({0.6f, 0.6f, 0}, {1, -1, 0}, 2, 0.2f), true},
    OverlapCase{"capsule passing an edge beyond its radius", Box({0, 0, 0}, glm::vec3(0.5f)),
                Capsule({0.7f, 0.7f, 0}, {1, -1, 0}, 2, 0.2f), false},
    OverlapCase{"capsule end cap over a face", Box({0, 0, 0}, glm::vec3(0.5f)), Capsule({0, 1.5f, 0}, {0, 1, 0}, 0.6f, 0.41f), true},
    OverlapCase{"parallel capsules touching", Capsule({0, 0, 0}, {0, 1, 0}, 1, 0.5f), Capsule({1, 0.5f, 0}, {0, 1, 0}, 1, 0.5f), false},
    OverlapCase{"crossed capsules", Capsule({0, 0, 0}, {0, 1, 0}, 1, 0.2f), Capsule({0.3f, 0, 0}, {0, 0, 1}, 1, 0.2f), true},
    OverlapCase{"sphere by a capsule's side", Capsule({0, 0, 0}, {0, 1, 0}, 1, 0.5f), Sphere({0.9f, 0.8f, 0}, 0.35f), false},
    OverlapCase{"spheres", Sphere({0, 0, 0}, 1), Sphere({1.9f, 0, 0}, 1), true}));

// --- against Bullet ---

std::unique_ptr<btCollisionShape> BulletShape(const WorldShape& s) {
    switch (s.kind) {
        case WorldShape::Kind::Box: {
            ShapeSpec spec;
            // The spec wants the full size, so the half extents are doubled.
            spec.size = 2.0f * s.half;
            return MakeBulletShape(spec, glm::vec3(1.0f));
        }
        case WorldShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case WorldShape::Kind::Capsule:
            // Bullet's capsule height is the distance between the centres of its caps, without the
            // radii, so it is exactly twice halfLength.
            return std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfLength);
    }
    return nullptr;
}

// Bullet's capsule runs along its local y: the turn that takes y to the capsule's axis.
glm::quat Orientation(const WorldShape& s) {
    // Both vectors must be of unit length, which Capsule sees to. The spin about the axis is left
    // to glm, as a capsule looks the same at any spin.
    if (s.kind == WorldShape::Kind::Capsule) return glm::rotation(glm::vec3(0, 1, 0), s.axis);
    return glm::quat_cast(s.axes);
}

// Bullet reports each contact point with a signed distance, negative when the shapes are inside
// each other, and the smallest is kept. With no point reported the distance stays at 1e9, which
// the comparison below reads as apart.
struct Deepest final : btCollisionWorld::ContactResultCallback {
    float distance = 1e9f;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                             int, int) override {
        distance = std::min(distance, cp.getDistance());
        return 0;
    }
};

// Bullet's deepest contact distance between the two shapes (large when far apart).
float BulletDistance(const WorldShape& a, const WorldShape& b) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    // Bullet's objects hold plain pointers to their shapes, so the shapes are declared first and
    // outlive the objects.
    std::unique_ptr<btCollisionShape> shapes[2] = {BulletShape(a), BulletShape(b)};
    btCollisionObject objects[2];
    const WorldShape* placed[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        const glm::quat q = Orientation(*placed[i]);
        const glm::vec3 p = placed[i]->center;
        objects[i].setCollisionShape(shapes[i].get());
        // Bullet's quaternion takes w last, while glm's constructor takes it first.
        objects[i].setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
        world.addCollisionObject(&objects[i]);
    }
    Deepest result;
    world.contactPairTest(&objects[0], &objects[1], result);
    // Locals go in reverse order, so the objects die before the world. The world's destructor
    // walks the objects it still holds, so they have to be taken out first.
    for (auto& o : objects) world.removeCollisionObject(&o);
    return result.distance;
}

// Centres stay within 1.5 of the origin on each axis, near enough to the shapes' own sizes that a
// good share of pairs overlap. The turn is normalized because only a unit quaternion gives a pure
// rotation.
WorldShape RandomShape(RandomGenerator& r) {
    const glm::vec3 center(r.Range(-1.5f, 1.5f), r.Range(-1.5f, 1.5f), r.Range(-1.5f, 1.5f));
    const glm::quat turn = glm::normalize(glm::quat(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f),
                                                    r.Range(-1.0f, 1.0f)));
    switch (r.Range(0, 3)) {
        case 0:
            return Box(center, {r.Range(0.1f, 1.2f), r.Range(0.1f, 1.2f), r.Range(0.1f, 1.2f)}, turn);
        case 1:
            return Sphere(center, r.Range(0.1f, 1.2f));
        default:
            // halfLength may come out near 0, where the capsule is hardly more than a sphere.
            return Capsule(center, turn * glm::vec3(0, 1, 0), r.Range(0.0f, 1.0f), r.Range(0.1f, 0.8f));
    }
}

// The fixed seed makes a failing pair number point to the same pair on the next run.
TEST(OverlapAgainstBullet, AgreesAwayFromGrazingContact) {
    RandomGenerator random;
    random.Seed(21);
    int compared = 0, overlapping = 0;
    for (int i = 0; i < 3000; ++i) {
        const WorldShape a = RandomShape(random), b = RandomShape(random);
        const float distance = BulletDistance(a, b);
        // A graze: either answer is fair. Bullet's general convex test rounds a box's edges and
        // corners by its 4 cm margin, and its box-box test misjudges some edge-to-edge contacts by
        // as much; the exact answers are checked below and in the table above.
        if (std::abs(distance) < 0.03f) continue;
        const bool bullet = distance < 0.0f;
        ++compared;
        overlapping += bullet;
        ASSERT_EQ(Overlap(a, b), bullet) << "pair " << i << ": kinds " << static_cast<int>(a.kind) << " and "
                                         << static_cast<int>(b.kind) << ", Bullet's distance " << distance;
    }
    // No more than 199 of the 3000 pairs may be skipped as grazing, or the comparison would prove
    // too little.
    EXPECT_GT(compared, 2800);
    // With 2900 pairs compared, between 581 and 2319 must overlap. In a one-sided sample, an
    // Overlap that gave one fixed answer could pass.
    EXPECT_GT(overlapping, compared / 5) << "the sample should hold plenty of both answers";
    EXPECT_LT(overlapping, compared * 4 / 5);
}

// The largest separation of two boxes along any of their 15 axes, worked out in double precision:
// they overlap when it is below zero.
double Separation(const WorldShape& a, const WorldShape& b) {
    std::vector<glm::dvec3> axes;
    for (int i = 0; i < 3; ++i) {
        axes.emplace_back(a.axes[i]);
        axes.emplace_back(b.axes[i]);
        for (int j = 0; j < 3; ++j) {
            const glm::dvec3 c = glm::cross(glm::dvec3(a.axes[i]), glm::dvec3(b.axes[j]));
            // Parallel edges have a cross product near zero, which cannot be normalized. Nothing
            // is lost by skipping it, as the face axes already cover that arrangement.
            if (glm::length(c) > 1e-9) axes.push_back(glm::normalize(c));
        }
    }
    const glm::dvec3 gap = glm::dvec3(b.center) - glm::dvec3(a.center);
    double most = -1e9;
    for (const glm::dvec3& axis : axes) {
        // Reach is how far both boxes together extend along the axis from their centres. Two unit
        // boxes 0.9 apart on x reach 1 there, giving -0.1, and -1 on y and z; the largest, -0.1,
        // says they overlap. At 1.2 apart x gives 0.2, and one such axis is enough to part them.
        double reach = 0.0;
        for (int k = 0; k < 3; ++k)
            reach += a.half[k] * std::abs(glm::dot(glm::dvec3(a.axes[k]), axis)) +
                     b.half[k] * std::abs(glm::dot(glm::dvec3(b.axes[k]), axis));
        most = std::max(most, std::abs(glm::dot(gap, axis)) - reach);
    }
    return most;
}

TEST(OverlapOfBoxes, AgreesWithEveryAxisInDoublePrecision) {
    RandomGenerator random;
    random.Seed(8);
    int compared = 0;
    // About one pair in nine is box against box, some 2200 of the 20000, which leaves room above
    // the 1500 demanded at the end.
    for (int i = 0; i < 20000; ++i) {
        WorldShape a = RandomShape(random), b = RandomShape(random);
        if (a.kind != WorldShape::Kind::Box || b.kind != WorldShape::Kind::Box) continue;
        const double separation = Separation(a, b);
        // Closer to zero than this, single precision rounding could tip the answer. The band is
        // 300 times narrower than the one used against Bullet.
        if (std::abs(separation) < 1e-4) continue;
        ++compared;
        ASSERT_EQ(Overlap(a, b), separation < 0.0) << "pair " << i << ", separation " << separation;
    }
    EXPECT_GT(compared, 1500);
}

}  // namespace
}  // namespace engine::physics_detail
