// Rigid bodies: gravity, landing and sliding, frozen axes, forces, kinematic bodies and bodies
// made of the colliders below them.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

// Steps rigid bodies in a world of 0.02 second steps and compares their transforms and velocities
// with values worked out by hand. The parameterized suites pair a case struct with a fixture: the
// case supplies a set-up function, an angle or a force mode, and one shared test builds the scene,
// steps it and checks the outcome. Settings go in before the first step or between steps, so a
// check reads what the following step made of them. The rolling comparison builds a world of its
// own for each run instead of using the fixture's.
class BodyTest : public PhysicsTest {};

// Has to equal the world's default gravity, because the "default gravity" case expects it without
// setting anything.
constexpr float kG = 9.81f;

struct FallCase {
    const char* name;
    // Runs after the body is added and before the first step, so the whole measured second happens
    // under the case's settings.
    std::function<void(PhysicsWorld&, Rigidbody&)> setUp;
    glm::vec3 acceleration;
};

class FallTest : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallTest, MovesWithTheAccelerationItIsGiven) {
    const FallCase& c = GetParam();
    GameObject* ball = Sphere("Ball", {0, 100, 0}, 0.5f);
    Rigidbody* rb = Body(ball, false);
    c.setUp(physics(), *rb);
    tw.Step(50);  // one second
    // Step by step integration: velocity a*t exactly, displacement a*dt*dt*n(n+1)/2.
    const glm::vec3 moved = ball->transform().position() - glm::vec3(0, 100, 0);
    // Velocity is updated before position, so step k moves the ball by a*dt*(k*dt). Over 50 steps
    // that sums to a * 0.0004 * 1275 = 0.51a, about 5.00 down for 9.81. The continuous formula
    // a*t*t/2 would give 4.905 and miss the 1e-3 tolerance.
    const glm::vec3 expectedMove = c.acceleration * (kStep * kStep * 50 * 51 / 2);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(rb->velocity()[axis], c.acceleration[axis], 1e-3f) << c.name << " axis " << axis;
        EXPECT_NEAR(moved[axis], expectedMove[axis], 1e-3f) << c.name << " axis " << axis;
    }
}

INSTANTIATE_TEST_SUITE_P(Gravity, FallTest, ::testing::Values(
    FallCase{"default gravity", [](PhysicsWorld&, Rigidbody&) {}, {0, -kG, 0}},
    FallCase{"gravity set on the world", [](PhysicsWorld& p, Rigidbody&) { p.SetGravity({0, 0, -2}); }, {0, 0, -2}},
    FallCase{"gravity off for the body", [](PhysicsWorld&, Rigidbody& rb) { rb.useGravity = false; }, {0, 0, 0}},
    FallCase{"only a trigger collider", [](PhysicsWorld&, Rigidbody& rb) {
        // A trigger gives the body no solid contact shape, yet the body must still be integrated
        // like any other.
        rb.gameObject().GetComponent<Collider>()->SetTrigger(true);
    }, {0, -kG, 0}},
    FallCase{"kinematic", [](PhysicsWorld&, Rigidbody& rb) { rb.isKinematic = true; }, {0, 0, 0}},
    FallCase{"vertical position frozen",
             [](PhysicsWorld&, Rigidbody& rb) { rb.constraints = RigidbodyConstraints::FreezePositionY; }, {0, 0, 0}}));

TEST_F(BodyTest, MovingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
    GameObject* ball = Sphere("Ball", {0, 10, 0}, 0.5f);
    Rigidbody* rb = Body(ball, false);
    tw.Step(10);
    // Ten steps of free fall give about -1.96, a speed that is clearly not zero, so a teleport
    // that reset the velocity would show up below.
    const float vy = rb->velocity().y;
    ball->transform().SetPosition({3, 50, 0});
    tw.Step();
    EXPECT_NEAR(ball->transform().position().x, 3.0f, 1e-4f);
    // The step after the teleport still applies gravity first: -1.962 becomes about -2.158, and
    // 0.02 seconds of that takes y from 50 to about 49.957.
    EXPECT_NEAR(ball->transform().position().y, 50.0f + (vy - kG * kStep) * kStep, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, vy - kG * kStep, 1e-3f);
}

struct LandCase {
    const char* name;
    std::function<void(GameObject&)> addShape;  // every shape rests with its centre 0.5 above the ground
};

class LandingTest : public PhysicsTest, public ::testing::WithParamInterface<LandCase> {};

// The ground's top is at 0.5 and each shape reaches 0.5 below its centre, so the body must settle
// at y 1.0. The drop is 2 units, and three seconds leave ample time for it to come to rest.
TEST_P(LandingTest, FallsOntoABoxAndStops) {
    const LandCase& c = GetParam();
    GameObject* ground = Box("Ground", {0, 0, 0}, {10, 1, 10});  // top at 0.5
    GameObject* body = tw.Create("Body");
    body->transform().SetPosition({0, 3, 0});
    c.addShape(*body);
    Rigidbody* rb = Body(body, false);
    tw.RunSeconds(3);
    EXPECT_NEAR(body->transform().position().y, 1.0f, 0.02f) << c.name;
    EXPECT_LT(glm::length(rb->velocity()), 0.05f) << c.name;

    RaycastHit hit;
    // The ray starts above the body and points down, so it meets the top of the shape at 1.0 + 0.5
    // = 1.5 before it could reach the ground. A collider left behind at the starting height would
    // give a point near 3.5.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, LayerMask::kEverything, hit)) << c.name;
    EXPECT_EQ(&hit.collider->gameObject(), body) << c.name << ": the collider moved with its body";
    EXPECT_NEAR(hit.point.y, 1.5f, 0.03f) << c.name;

    // No force or transform change touches the body here, so it falls only if losing its support
    // sets it moving. Half a second of free fall is about 1.27 units, which takes it from 1.0 to
    // well below the 0.5 limit.
    ground->GetComponent<Collider>()->SetEnabled(false);
    tw.RunSeconds(0.5f);
    EXPECT_LT(body->transform().position().y, 0.5f) << c.name << ": a resting body falls once its ground goes";
}

INSTANTIATE_TEST_SUITE_P(Shapes, LandingTest, ::testing::Values(
    LandCase{"box", [](GameObject& o) { o.AddComponent<BoxCollider>(); }},
    LandCase{"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>(); }},
    LandCase{"upright capsule", [](GameObject& o) {
        auto* c = o.AddComponent<CapsuleCollider>();
        c->SetRadius(0.25f);
        // The height includes both caps, so the lowest point is 0.5 below the centre, as with the
        // other shapes.
        c->SetHeight(1.0f);
    }}));

// A 20 x 1 x 4 box tilted by `degrees` about z, so that its top runs downhill towards -x.
GameObject* Ramp(TestWorld& tw, float degrees, glm::vec3& normal) {
    GameObject* ramp = tw.Create("Ramp");
    ramp->transform().SetEulerAngles({0, 0, degrees});
    ramp->AddComponent<BoxCollider>()->SetSize({20, 1, 4});
    // The ramp is centred on the origin and 1 thick, so callers find a point on its top surface at
    // 0.5 * normal.
    normal = ramp->transform().up();
    return ramp;
}

struct RampCase {
    float degrees;
    bool slides;
};

class RampTest : public PhysicsTest, public ::testing::WithParamInterface<RampCase> {};

// On a slope a box holds when friction exceeds the tangent of the angle, about 0.27 at 15 degrees
// and 1 at 45, so the two cases bracket the friction between crate and ramp.
TEST_P(RampTest, ABoxRestsOnAGentleRampAndSlidesDownASteepOne) {
    const RampCase& c = GetParam();
    glm::vec3 n;
    GameObject* ramp = Ramp(tw, c.degrees, n);
    const glm::vec3 surface = 0.5f * n;
    // The centre starts 0.8 above the surface and the half size is 0.5, which leaves a gap of 0.3
    // to fall through.
    GameObject* crate = Box("Crate", surface + n * 0.8f, {1, 1, 1});
    // Matching the ramp's rotation lets the crate land flat on a face; only then is its resting
    // centre 0.5 from the surface along the normal.
    crate->transform().SetRotation(ramp->transform().rotation());
    Rigidbody* rb = Body(crate, false);
    // With a positive turn about z the ramp's local x axis points up the slope, so downhill motion
    // has a negative component along it.
    const glm::vec3 uphill = ramp->transform().right();

    tw.RunSeconds(0.5f);  // dropped and landed
    // Sliding is measured from here, so that sideways movement during the drop and landing does
    // not count.
    const glm::vec3 landed = crate->transform().position();
    tw.RunSeconds(1.0f);
    const glm::vec3 p = crate->transform().position();
    // Projecting on the normal checks only the height above the slope, whatever distance the crate
    // has slid along it.
    EXPECT_NEAR(glm::dot(p - surface, n), 0.5f, 0.03f) << c.degrees << " degrees: on the surface";
    const float downhill = -glm::dot(p - landed, uphill);
    if (c.slides) {
        EXPECT_GT(downhill, 1.0f) << c.degrees << " degrees";
        EXPECT_LT(glm::dot(rb->velocity(), uphill), -0.5f) << c.degrees << " degrees";
    } else {
        EXPECT_LT(std::abs(downhill), 0.01f) << c.degrees << " degrees";
        EXPECT_LT(glm::length(rb->velocity()), 0.01f) << c.degrees << " degrees";
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, RampTest, ::testing::Values(RampCase{15, false}, RampCase{45, true}));

TEST_F(BodyTest, FrozenRotationSlidesInsteadOfRolling) {
    float turned[2];
    for (int frozen = 0; frozen < 2; ++frozen) {
        // A fresh world per pass keeps the free and the frozen ball from sharing a ramp or
        // colliding.
        TestWorld world(1, kStep);
        glm::vec3 n;
        Ramp(world, 45, n);
        GameObject* ball = world.Create("Ball");
        ball->transform().SetPosition(0.5f * n + n * 0.6f);
        ball->AddComponent<SphereCollider>();
        auto* rb = ball->AddComponent<Rigidbody>();
        if (frozen) rb->constraints = RigidbodyConstraints::FreezeRotation;
        world.RunSeconds(1.0f);
        // The dot product with the identity quaternion is the rotation's w. The absolute value is
        // taken because q and -q are the same rotation, and the cap at 1 keeps rounding from
        // handing acos a value that yields NaN.
        const float w = std::min(std::abs(glm::dot(ball->transform().rotation(), glm::quat(1, 0, 0, 0))), 1.0f);
        // The rotation angle is twice the arc cosine of w: a w of 0.7071 gives 90 degrees. The
        // result lies between 0 and 180, so it is the net turn at the end and not the total
        // distance rolled.
        turned[frozen] = glm::degrees(2.0f * std::acos(w));
        EXPECT_LT(ball->transform().position().x, -1.0f) << (frozen ? "frozen" : "free") << " ball went downhill";
    }
    EXPECT_GT(turned[0], 90.0f) << "a free ball rolls";
    EXPECT_LT(turned[1], 0.01f) << "a ball with frozen rotation does not turn";
}

TEST_F(BodyTest, FrozenAxesIgnoreVelocitiesSetOnThem) {
    GameObject* ball = Sphere("Ball", {0, 10, 0}, 0.5f);
    Rigidbody* rb = Body(ball, false);
    rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    // The x part is on a free axis and must survive: 1 unit per second for 50 steps moves the ball
    // 1 unit. The y part, and gravity with it, must have no effect.
    rb->SetVelocity({1, 5, 0});
    rb->SetAngularVelocity({1, 2, 3});
    tw.Step(50);
    EXPECT_NEAR(ball->transform().position().x, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(ball->transform().position().y, 10.0f);
    EXPECT_EQ(rb->velocity().y, 0.0f);
    EXPECT_EQ(rb->angularVelocity(), glm::vec3(0.0f));
}

TEST_F(BodyTest, DragSlowsMovingAndTurningBodies) {
    GameObject* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    Rigidbody* rb = Body(ball, false);
    rb->useGravity = false;
    rb->drag = 2;
    rb->angularDrag = 0;
    rb->SetVelocity({10, 0, 0});
    rb->SetAngularVelocity({0, 3, 0});
    tw.Step(50);
    // Each step divides the speed by 1 + drag * dt. With drag 2 that is 1.04, so 50 steps leave 10
    // / 1.04^50, about 1.41.
    EXPECT_NEAR(rb->velocity().x, 10 * std::pow(1 / (1 + 2 * kStep), 50.0f), 1e-3f);
    EXPECT_NEAR(rb->angularVelocity().y, 3, 1e-4f) << "no angular drag";
    // Swapping which drag is active shows that the two act independently: the linear speed must
    // now hold while the spin decays by 1.02 a step, from 3 to about 1.11.
    rb->drag = 0;
    rb->angularDrag = 1;
    const float vx = rb->velocity().x;
    tw.Step(50);
    EXPECT_NEAR(rb->velocity().x, vx, 1e-4f) << "drag switched off";
    EXPECT_NEAR(rb->angularVelocity().y, 3 * std::pow(1 / (1 + kStep), 50.0f), 1e-3f);
}

struct ForceCase {
    ForceMode mode;
    float velocityAfterOnePush;  // for a push of 10 along x on a 2 kg body
};

class ForceTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// Gravity is off, so the push alone accounts for the velocity. Pushes are made both before the
// body has been simulated and after, since either must reach it.
TEST_P(ForceTest, EachModeChangesVelocityByItsRule) {
    const ForceCase& c = GetParam();
    GameObject* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    Rigidbody* rb = Body(ball, false);
    rb->mass = 2;
    rb->useGravity = false;
    rb->AddForce({10, 0, 0}, c.mode);  // before the body's first step
    tw.Step();
    EXPECT_NEAR(rb->velocity().x, c.velocityAfterOnePush, 1e-4f) << static_cast<int>(c.mode);
    tw.Step();
    // An unchanged velocity shows that the force was cleared after its step; a Force push that
    // lingered would read 0.2 here instead of 0.1.
    EXPECT_NEAR(rb->velocity().x, c.velocityAfterOnePush, 1e-4f) << "a push lasts one step";
    rb->AddForce({10, 0, 0}, c.mode);  // on a body already simulated
    tw.Step();
    EXPECT_NEAR(rb->velocity().x, 2 * c.velocityAfterOnePush, 1e-4f) << static_cast<int>(c.mode);

    rb->isKinematic = true;
    // This step lets the switch to kinematic take effect before the next push is made.
    tw.Step();
    rb->AddForce({10, 0, 0}, c.mode);
    tw.Step();
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f)) << "kinematic bodies ignore forces";
}

// For a push of 10 on 2 kg: Force gives 10 / 2 * 0.02 = 0.1, Acceleration ignores mass and gives
// 0.2, Impulse ignores the step length and gives 5, and VelocityChange ignores both and gives 10.
INSTANTIATE_TEST_SUITE_P(Modes, ForceTest, ::testing::Values(
    ForceCase{ForceMode::Force, 10.0f / 2 * kStep},
    ForceCase{ForceMode::Acceleration, 10.0f * kStep},
    ForceCase{ForceMode::Impulse, 10.0f / 2},
    ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(BodyTest, AKinematicBodyStartsFallingWhenMadeDynamicAndStopsWhenMadeKinematic) {
    GameObject* crate = Box("Crate", {0, 10, 0}, {1, 1, 1});
    Rigidbody* rb = Body(crate, true);
    tw.Step(10);
    EXPECT_EQ(crate->transform().position().y, 10.0f);
    rb->isKinematic = false;
    tw.Step(10);
    // Ten steps from rest fall about 0.22 units and reach about -1.96 units per second, so both
    // limits leave room.
    EXPECT_LT(crate->transform().position().y, 9.9f);
    EXPECT_LT(rb->velocity().y, -1.0f);
    rb->isKinematic = true;
    tw.Step();
    // The height is read one step after the switch, so the test requires stillness from then on
    // and not during the switching step.
    const float y = crate->transform().position().y;
    tw.Step(10);
    EXPECT_EQ(crate->transform().position().y, y);
}

TEST_F(BodyTest, AKinematicBodyMovedByCodePushesDynamicOnes) {
    Box("Ground", {0, 0, 0}, {20, 1, 20});
    GameObject* crate = Box("Crate", {0, 1, 0}, {1, 1, 1});
    Body(crate, false);
    GameObject* pusher = Box("Pusher", {-3, 1, 0}, {1, 1, 1});
    Body(pusher, true);
    tw.RunSeconds(0.5f);
    for (int i = 0; i < 100; ++i) {
        pusher->transform().Translate({0.04f, 0, 0}, Space::World);  // 2 units per second
        tw.Step();
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f);
    // The pusher travels 100 * 0.04 = 4 units, from -3 to 1. Two half sizes of 0.5 keep the
    // centres at least 1 apart, so the crate should be near 2; the 0.9 allows for slight overlap.
    EXPECT_GT(crate->transform().position().x, 1.0f + 0.9f) << "pushed ahead of the pusher";
}

struct WakeCase {
    const char* name;
    std::function<void(GameObject& ground, GameObject& crate, GameObject& pusher)> change;
    bool falls;  // else it is pushed along x
};

class WakeTest : public PhysicsTest, public ::testing::WithParamInterface<WakeCase> {};

// A body at rest sleeps, as Bullet's do; whatever happens around it must wake it.
TEST_P(WakeTest, ABodyAtRestMovesAgainWhenSomethingChangesAroundIt) {
    const WakeCase& c = GetParam();
    GameObject* ground = Box("Ground", {0, 0, 0}, {10, 1, 10});  // top at 0.5
    GameObject* crate = Box("Crate", {0, 1.01f, 0}, {1, 1, 1});
    Rigidbody* rb = Body(crate, false);
    GameObject* pusher = Box("Pusher", {-4, 1, 0}, {1, 1, 1});
    Body(pusher, true);
    tw.Step(200);  // four seconds: long at rest
    // The two assertions that follow make sure the crate really is at rest; without that the test
    // would prove nothing about waking.
    const glm::vec3 rest = crate->transform().position();
    ASSERT_NEAR(rest.y, 1.0f, 0.02f);
    ASSERT_NEAR(glm::length(rb->velocity()), 0.0f, 1e-3f);
    c.change(*ground, *crate, *pusher);
    for (int i = 0; i < 50; ++i) {
        // The pusher has to move between steps, so this case is handled here and its change
        // function is empty. Comparing with a std::string compares the text, not the pointers. It
        // covers 5 units in 50 steps and meets the crate after about 3.
        if (c.name == std::string("a kinematic body walks into it")) pusher->transform().Translate({0.1f, 0, 0}, Space::World);
        tw.Step();
    }
    const glm::vec3 now = crate->transform().position();
    if (c.falls)
        EXPECT_LT(now.y, rest.y - 1.0f) << c.name;
    else
        EXPECT_GT(now.x, rest.x + 0.3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Wakes, WakeTest, ::testing::Values(
    WakeCase{"the ground is switched off", [](GameObject& g, GameObject&, GameObject&) { g.GetComponent<Collider>()->SetEnabled(false); }, true},
    WakeCase{"the ground is moved away", [](GameObject& g, GameObject&, GameObject&) { g.transform().SetPosition({30, 0, 0}); }, true},
    WakeCase{"the ground's box is set aside", [](GameObject& g, GameObject&, GameObject&) {
        // The ground is 10 wide, so its box now spans x 6 to 16 and no longer lies under the
        // crate, although the ground's transform has not moved.
        g.GetComponent<BoxCollider>()->SetCenter({11, 0, 0});
    }, true},
    WakeCase{"a push", [](GameObject&, GameObject& crate, GameObject&) {
        crate.GetComponent<Rigidbody>()->AddForce({5, 0, 0}, ForceMode::VelocityChange);
    }, false},
    WakeCase{"a new velocity", [](GameObject&, GameObject& crate, GameObject&) { crate.GetComponent<Rigidbody>()->SetVelocity({5, 0, 0}); }, false},
    WakeCase{"a kinematic body walks into it", [](GameObject&, GameObject&, GameObject&) {}, false}));

TEST_F(BodyTest, CollidersBelowABodyMoveWithIt) {
    Box("Ground", {0, 0, 0}, {10, 1, 10});  // top at 0.5
    GameObject* player = tw.Create("Player");
    player->transform().SetPosition({0, 5, 0});
    GameObject* base = Box("Base", {0, 4, 0}, {1, 1, 1});
    // Parenting keeps the world position, so the base at y 4 gets the local offset (0, -1, 0)
    // under a player at y 5.
    base->transform().SetParent(&player->transform());
    tw.Step(10);
    EXPECT_EQ(player->transform().position().y, 5.0f) << "without a body the collider is static";

    Rigidbody* rb = Body(player, false);
    // Holds at once, without a step: adding a body to the parent attaches the colliders already
    // below it.
    EXPECT_EQ(base->GetComponent<Collider>()->attachedRigidbody(), rb);
    tw.RunSeconds(3);
    EXPECT_NEAR(base->transform().position().y, 1.0f, 0.02f);
    // The base rests with its centre at 1.0, and the player, which has no collider itself, stays 1
    // above it.
    EXPECT_NEAR(player->transform().position().y, 2.0f, 0.02f);
    EXPECT_EQ(base->transform().localPosition(), glm::vec3(0, -1, 0)) << "the child keeps its place on the body";
}

}  // namespace
}  // namespace engine::testing
