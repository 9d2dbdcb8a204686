// Trigger enter and exit: which pairs count, when the hooks run, who receives them, and leaving
// without an exit.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/Shapes.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

class TriggerTest : public PhysicsTest {};

TEST_F(TriggerTest, KinematicBodyMovedByItsTransformEntersAndLeavesInTheStepItMoves) {
    GameObject* gate = Box("Gate", {5, 0, 0}, {1, 2, 2}, true);  // x 4.5..5.5
    GameObject* runner = Sphere("Runner", {0, 0, 0}, 0.5f);
    Body(runner, true);
    // A journal line names the listener first: "Gate enter Runner" is the gate being told of the
    // runner. With a listener on each side, one pair writes two lines for an enter and two for an
    // exit.
    Listen(gate);
    Listen(runner);

    for (float x = 0.1f; x < 8.0f; x += 0.3f) {
        runner->transform().SetPosition({x, 0, 0});
        tw.Step();
        // The runner overlaps while 4 < x < 6. The strict comparisons match Overlap, where
        // touching does not count, and as the count is checked straight after the step, an answer
        // one step late fails.
        const bool overlapping = x + 0.5f > 4.5f && x - 0.5f < 5.5f;
        ASSERT_EQ(physics().triggerPairCount(), overlapping ? 1u : 0u) << "runner at x = " << x;
        if (overlapping) {
            // Two lines are the enters of both sides. An enter repeated on a later step, or an
            // early exit, would make it more.
            ASSERT_EQ(journal.size(), 2u) << "enter at the first overlapping step only, x = " << x;
        }
    }
    EXPECT_EQ(journal, (Journal{"Gate enter Runner", "Runner enter Gate", "Gate exit Runner", "Runner exit Gate"}));
}

TEST_F(TriggerTest, FallingDynamicBodyPassesThroughAStaticTrigger) {
    Box("Gate", {0, 0, 0}, {2, 1, 2}, true);  // y -0.5..0.5
    GameObject* ball = Sphere("Ball", {0, 3, 0}, 0.25f);
    Body(ball, false);
    Listen(ball);

    // 100 stands for "not seen yet". If an event never comes, the value stays and the checks below
    // fail along with the journal's.
    float enteredAt = 100.0f, leftAt = 100.0f;
    for (int i = 0; i < 100 && journal.size() < 2; ++i) {
        tw.Step();
        const float y = ball->transform().position().y;
        // The journal keeps one line for as long as the ball is inside, so the test against 100 is
        // what holds on to the height of the first step only.
        if (journal.size() == 1 && enteredAt == 100.0f) enteredAt = y;
        if (journal.size() == 2) leftAt = y;
    }
    EXPECT_EQ(journal, (Journal{"Ball enter Gate", "Ball exit Gate"}));
    // The ball's lowest point is its centre less 0.25 and the gate's top is at 0.5. Together with
    // the next check, the centre must be between 0.5 and 0.75 at the step that enters.
    EXPECT_LT(enteredAt - 0.25f, 0.5f) << "entered before touching";
    EXPECT_GT(enteredAt - 0.25f, 0.5f - 0.25f) << "entered late: a step's fall is well under 0.25";
    // On the way out the ball's highest point counts: it must be below the gate's underside at
    // -0.5 but by no more than 0.25, so the centre lies between -1 and -0.75.
    EXPECT_GE(leftAt + 0.25f, -0.5f - 0.25f) << "left late";
    EXPECT_LT(leftAt + 0.25f, -0.5f) << "left while still inside";
}

// Static means that the object gets no Rigidbody at all.
enum class Mover { Static, Kinematic, Dynamic };

struct PairCase {
    const char* name;
    bool gateIsTrigger;
    Mover gateBody;
    bool movingIsTrigger;
    Mover movingBody;
    bool raisesEvents;
};

// The fixture already brings googletest's Test base, so the parameter comes from
// WithParamInterface; TestWithParam would add that base a second time.
class TriggerPairTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairTest, EventsOnlyWithATriggerAndABody) {
    const PairCase& c = GetParam();
    auto setUp = [&](GameObject* o, Mover m) {
        if (m == Mover::Static) return;
        Rigidbody* rb = Body(o, m == Mover::Kinematic);
        // Without this a dynamic body would pick up falling speed between the moves made by code.
        rb->useGravity = false;
    };
    GameObject* gate = Box("Gate", {0, 0, 0}, {1, 1, 1}, c.gateIsTrigger);
    setUp(gate, c.gateBody);
    GameObject* moving = Box("Moving", {-3, 0, 0}, {1, 1, 1}, c.movingIsTrigger);
    setUp(moving, c.movingBody);
    Listen(gate);
    Listen(moving);

    // The unit boxes overlap while -1 < x < 1. Steps of 0.25 are exact in binary, so the box
    // touches the gate at exactly -1 without entering, enters at -0.75 and leaves at 1.
    for (float x = -3.0f; x <= 3.0f; x += 0.25f) {
        moving->transform().SetPosition({x, 0, 0});
        tw.Step();
    }
    const Journal expected = c.raisesEvents ? Journal{"Gate enter Moving", "Moving enter Gate", "Gate exit Moving",
                                                      "Moving exit Gate"}
                                            : Journal{};
    EXPECT_EQ(journal, expected) << c.name;
}

// One trigger and one body are enough, and they may sit on different sides: a bodiless trigger
// counts when the solid it meets has a body. Two triggers with bodies still make a single pair, so
// they expect the same four lines as the others. The last three rows each lack either the body or
// the trigger.
INSTANTIATE_TEST_SUITE_P(Pairs, TriggerPairTest, ::testing::Values(
    PairCase{"static trigger, kinematic solid", true, Mover::Static, false, Mover::Kinematic, true},
    PairCase{"static solid, kinematic trigger", false, Mover::Static, true, Mover::Kinematic, true},
    PairCase{"static trigger, dynamic solid moved by code", true, Mover::Static, false, Mover::Dynamic, true},
    PairCase{"kinematic trigger, kinematic trigger", true, Mover::Kinematic, true, Mover::Kinematic, true},
    PairCase{"kinematic solid, bodiless trigger moved by code", false, Mover::Kinematic, true, Mover::Static, true},
    PairCase{"static trigger, bodiless solid moved by code", true, Mover::Static, false, Mover::Static, false},
    PairCase{"two bodiless triggers", true, Mover::Static, true, Mover::Static, false},
    PairCase{"no trigger on either side", false, Mover::Static, false, Mover::Kinematic, false}));

// With a radius of 0.1 the runner enters A past x = -0.1 and B past 0.9, then leaves A at 2.1 and
// B at 3.1. Each change falls in a step of its own, as the runner moves only 0.15 at a time.
TEST_F(TriggerTest, OverlappingTriggersAreEnteredAndLeftOneAtATime) {
    Box("A", {1, 0, 0}, {2, 1, 1}, true);  // x 0..2
    Box("B", {2, 0, 0}, {2, 1, 1}, true);  // x 1..3
    GameObject* runner = Sphere("Runner", {-1, 0, 0}, 0.1f);
    Body(runner, true);
    Listen(runner);

    for (float x = -1.0f; x < 4.0f; x += 0.15f) {
        runner->transform().SetPosition({x, 0, 0});
        tw.Step();
    }
    EXPECT_EQ(journal, (Journal{"Runner enter A", "Runner enter B", "Runner exit A", "Runner exit B"}));

    // Several changes in one step: exits come first, then enters, each in collider order.
    journal.clear();
    runner->transform().SetPosition({1.5f, 0, 0});  // inside both
    tw.Step();
    runner->transform().SetPosition({0.5f, 0, 0});  // inside A only
    tw.Step();
    // The one step here with both kinds of change: A is left and B entered, and the exit must be
    // written first.
    runner->transform().SetPosition({2.5f, 0, 0});  // inside B only
    tw.Step();
    EXPECT_EQ(journal, (Journal{"Runner enter A", "Runner enter B", "Runner exit B", "Runner exit A", "Runner enter B"}));
}

TEST_F(TriggerTest, HooksReachEveryEnabledComponentOfBothObjectsAndTheBodysObject) {
    GameObject* gate = Box("Gate", {0, 0, 0}, {1, 1, 1}, true);
    GameObject* player = tw.Create("Player");
    player->transform().SetPosition({-5, 0, 0});
    Rigidbody* rb = Body(player, true);
    GameObject* feet = Sphere("Feet", {-5, -0.5f, 0}, 0.3f);
    // Feet keeps its place in the world when parented, so it ends up 0.5 below the player. That is
    // why moving the player to the origin below brings Feet into the gate.
    feet->transform().SetParent(&player->transform());
    Listen(gate);
    Listen(feet);
    // Player has no collider of its own. Its listeners are called because the body that Feet
    // belongs to sits on Player, and they come after those on Feet, in the order they were added.
    Listen(player)->label = "Player first";
    TriggerLog* off = Listen(player);
    off->label = "Player off";
    off->SetEnabled(false);
    Listen(player)->label = "Player second";

    // Feet has no body, so its collider belongs to the nearest one above it. The rest of the test
    // depends on this.
    EXPECT_EQ(feet->GetComponent<Collider>()->attachedRigidbody(), rb);
    player->transform().SetPosition({0, 0, 0});
    tw.Step();
    // The gate hears only of Feet, the collider that touched it, and not of Player. The listener
    // that was switched off writes nothing.
    EXPECT_EQ(journal, (Journal{"Gate enter Feet", "Feet enter Gate", "Player first enter Gate", "Player second enter Gate"}));
}

// The two spheres share a centre and one is a trigger, so all other conditions for a pair are met.
// Only their common body keeps them apart.
TEST_F(TriggerTest, CollidersOfOneBodyNeverTriggerEachOther) {
    GameObject* player = Sphere("Player", {0, 0, 0}, 0.5f);
    Body(player, true);
    GameObject* aura = Sphere("Aura", {0, 0, 0}, 1.0f, true);
    aura->transform().SetParent(&player->transform());
    Listen(player);
    Listen(aura);
    tw.Step(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(physics().triggerPairCount(), 0u);
}

struct LeaveCase {
    const char* name;
    std::function<void(GameObject& gate, GameObject& runner)> leave;
    std::function<void(GameObject& gate, GameObject& runner)> rejoin;  // empty: cannot come back
};

class SilentLeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(SilentLeaveTest, LeavesWithoutExitAndComesBackWithAFreshEnter) {
    const LeaveCase& c = GetParam();
    GameObject* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* runner = Sphere("Runner", {0, 0, 0}, 0.5f);
    Body(runner, true);
    Listen(gate);
    Listen(runner);
    tw.Step();
    const Journal entered{"Gate enter Runner", "Runner enter Gate"};
    ASSERT_EQ(journal, entered);

    c.leave(*gate, *runner);
    // Several steps, so that an exit sent late would show up as well.
    tw.Step(3);
    EXPECT_EQ(journal, entered) << c.name << ": no exit";
    EXPECT_EQ(physics().triggerPairCount(), 0u) << c.name;
    // A null rejoin in the table makes an empty function, which tests false. Those are the cases
    // that destroy an object, so returning here also keeps the rest of the test from touching it.
    if (!c.rejoin) return;

    // Nothing has moved since the pair was dropped, so the enter must come from the collider's
    // return alone.
    c.rejoin(*gate, *runner);
    tw.Step();
    Journal twice = entered;
    twice.insert(twice.end(), entered.begin(), entered.end());
    EXPECT_EQ(journal, twice) << c.name << ": a fresh enter";

    runner->transform().SetPosition({5, 0, 0});
    tw.Step();
    // Four enter lines from the two visits and two exit lines make six, which puts the gate's exit
    // at index 4. This proves that the pair made on return is tracked like the first.
    ASSERT_EQ(journal.size(), 6u) << c.name;
    EXPECT_EQ(journal[4], "Gate exit Runner");
}

INSTANTIATE_TEST_SUITE_P(Leaves, SilentLeaveTest, ::testing::Values(
    LeaveCase{"runner's collider disabled",
              [](GameObject&, GameObject& r) { r.GetComponent<Collider>()->SetEnabled(false); },
              [](GameObject&, GameObject& r) { r.GetComponent<Collider>()->SetEnabled(true); }},
    LeaveCase{"gate's collider disabled",
              [](GameObject& g, GameObject&) { g.GetComponent<Collider>()->SetEnabled(false); },
              [](GameObject& g, GameObject&) { g.GetComponent<Collider>()->SetEnabled(true); }},
    LeaveCase{"runner deactivated", [](GameObject&, GameObject& r) { r.SetActive(false); },
              [](GameObject&, GameObject& r) { r.SetActive(true); }},
    LeaveCase{"gate deactivated", [](GameObject& g, GameObject&) { g.SetActive(false); },
              [](GameObject& g, GameObject&) { g.SetActive(true); }},
    LeaveCase{"runner destroyed", [](GameObject&, GameObject& r) { Destroy(&r); }, nullptr},
    LeaveCase{"gate destroyed at once", [](GameObject& g, GameObject&) { DestroyImmediate(&g); }, nullptr}));

TEST_F(TriggerTest, AThrowingHookIsLoggedAndThePairStaysConsistent) {
    LogCapture log;
    GameObject* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* runner = Sphere("Runner", {0, 0, 0}, 0.5f);
    Body(runner, true);
    Listen(gate)->throwOnEnter = true;
    Listen(runner);
    // Three steps, because a pair forgotten when its hook threw would be found again and entered a
    // second time.
    tw.Step(3);
    EXPECT_TRUE(log.Contains("OnTriggerEnter of 'Gate' threw: enter hook failed")) << log.Joined();
    EXPECT_EQ(journal, (Journal{"Gate enter Runner", "Runner enter Gate"})) << "entered once, other side still told";

    // The exit must still reach both sides, including the listener whose enter hook threw.
    runner->transform().SetPosition({5, 0, 0});
    tw.Step(2);
    EXPECT_EQ(journal, (Journal{"Gate enter Runner", "Runner enter Gate", "Gate exit Runner", "Runner exit Gate"}));
}

TEST_F(TriggerTest, AHookMayDestroyOrDisableWhatItTouches) {
    GameObject* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* coin = Box("Coin", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* runner = Sphere("Runner", {5, 0, 0}, 0.5f);
    Body(runner, true);
    // The runner meets the gate and the coin in the same step, and it is destroyed while the first
    // of these is being reported. The coin's pair must then be dropped without calling a hook for
    // an object that is gone. The gate and the coin make no pair themselves, as neither has a
    // body.
    Listen(gate)->onEnter = [](Collider& other) { DestroyImmediate(&other.gameObject()); };
    Listen(coin);
    runner->transform().SetPosition({0, 0, 0});
    tw.Step(2);
    EXPECT_EQ(journal, (Journal{"Gate enter Runner"})) << "the runner was gone before the coin's turn";
    EXPECT_EQ(physics().triggerPairCount(), 0u);

    // A one-shot gate switching itself off inside its hook leaves the step's other pairs alone.
    GameObject* second = Sphere("Second", {5, 0, 0}, 0.5f);
    Body(second, true);
    // The gate's collider goes off in the middle of the step, taking only its own pair with it.
    // The coin's enter still follows, and one pair is left.
    gate->GetComponent<TriggerLog>()->onEnter = [gate](Collider&) { gate->GetComponent<Collider>()->SetEnabled(false); };
    journal.clear();
    second->transform().SetPosition({0, 0, 0});
    tw.Step();
    EXPECT_EQ(journal, (Journal{"Gate enter Second", "Coin enter Second"}));
    EXPECT_EQ(physics().triggerPairCount(), 1u) << "the coin still holds the second runner";
}

// --- against a full check ---

using physics_detail::WorldShape;
using Pair = std::pair<std::uint64_t, std::uint64_t>;  // collider instance ids, smaller first

// std::minmax returns a pair of references. Naming Pair as the return type copies the ids out at
// once; returning the references themselves could leave them dangling.
Pair PairOf(const Collider& a, const Collider& b) {
    return std::minmax(a.instanceId(), b.instanceId());
}

// Keeps the set of pairs its trigger hooks say are overlapping now.
class PairBook : public Component {
public:
    std::set<Pair>* pairs = nullptr;
    // Looks up the collider on its own object, so a book belongs on an object with exactly one
    // collider, not on a body whose collider sits on a child.
    void OnTriggerEnter(Collider& other) override { pairs->insert(PairOf(*gameObject().GetComponent<Collider>(), other)); }
    void OnTriggerExit(Collider& other) override { pairs->erase(PairOf(*gameObject().GetComponent<Collider>(), other)); }
};

// The shape of an unscaled collider, worked out from its settings here rather than by the engine.
WorldShape ShapeOf(const Collider& c) {
    const Transform& t = c.transform();
    WorldShape s;
    s.center = t.TransformPoint(c.center());
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        s.kind = WorldShape::Kind::Box;
        s.axes = glm::mat3_cast(t.rotation());
        s.half = box->size() * 0.5f;
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        s.kind = WorldShape::Kind::Sphere;
        s.radius = sphere->radius();
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        s.kind = WorldShape::Kind::Capsule;
        s.radius = capsule->radius();
        // A collider's height includes both caps: 1.6 with a radius of 0.3 leaves 1.0 between the
        // cap centres, so halfLength is 0.5. A height below twice the radius clamps to 0, a
        // sphere.
        s.halfLength = std::max(capsule->height() - 2.0f * s.radius, 0.0f) * 0.5f;
        s.axis = t.rotation() * glm::vec3(0, 1, 0);
    }
    return s;
}

// Tries every pair with no shortcut, 3486 of them for the 84 colliders used below. It decides with
// the same Overlap that ShapesTest covers, so what is tested here is which pairs are found and
// kept, not the geometry.
std::set<Pair> OverlappingPairs(const std::vector<Collider*>& colliders) {
    std::set<Pair> out;
    for (std::size_t i = 0; i < colliders.size(); ++i)
        for (std::size_t j = i + 1; j < colliders.size(); ++j) {
            const Collider& a = *colliders[i];
            const Collider& b = *colliders[j];
            if (!a.isActiveAndEnabled() || !b.isActiveAndEnabled()) continue;
            if (!a.isTrigger() && !b.isTrigger()) continue;
            const Rigidbody* ra = a.attachedRigidbody();
            const Rigidbody* rb = b.attachedRigidbody();
            // At least one side needs a body, and two colliders of the same body never count.
            if ((!ra && !rb) || ra == rb) continue;
            if (physics_detail::Overlap(ShapeOf(a), ShapeOf(b))) out.insert(PairOf(a, b));
        }
    return out;
}

TEST_F(TriggerTest, PairsAgreeWithAFullCheckWhileThingsMoveSwayAndChange) {
    RandomGenerator r;
    r.Seed(3);
    std::set<Pair> booked;
    std::vector<Collider*> colliders;
    // Call this only once the object has its collider, which is looked up here. The set is handed
    // over before any step runs, as the hooks use it without a null check.
    auto book = [&](GameObject* o) {
        o->AddComponent<PairBook>()->pairs = &booked;
        colliders.push_back(o->GetComponent<Collider>());
    };
    auto place = [&](GameObject* o) {
        o->transform().SetPosition({r.Range(-12.0f, 12.0f), r.Range(-1.0f, 1.0f), r.Range(-12.0f, 12.0f)});
        o->transform().SetEulerAngles({0.0f, r.Range(0.0f, 360.0f), 0.0f});
    };

    std::vector<GameObject*> triggers;
    GameObject* shelf = tw.Create("Shelf");  // moves, with three triggers on it
    for (int i = 0; i < 80; ++i) {
        // Every third trigger is a sphere and the others are boxes, which matters for the resizing
        // below.
        GameObject* t = i % 3 ? Box("T" + std::to_string(i), {}, {r.Range(0.3f, 3.0f), 1.5f, r.Range(0.3f, 3.0f)}, true)
                              : Sphere("T" + std::to_string(i), {}, r.Range(0.3f, 1.5f), true);
        place(t);
        if (i < 3) t->transform().SetParent(&shelf->transform());
        book(t);
        triggers.push_back(t);
    }
    std::vector<GameObject*> runners;
    GameObject* box = Box("RunnerBox", {}, {0.6f, 1.8f, 0.6f});
    GameObject* ball = Sphere("RunnerBall", {}, 0.5f, true);
    GameObject* pill = tw.Create("RunnerCapsule");
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.6f);
    GameObject* carrier = tw.Create("Carrier");  // a body whose only collider sits on a child
    GameObject* aura = Sphere("Aura", {0.0f, 0.0f, 1.0f}, 0.8f, true);
    // The false keeps the local offset, so the aura rides 1 unit from the carrier's centre and
    // swings around it as the carrier turns.
    aura->transform().SetParent(&carrier->transform(), false);
    for (GameObject* o : {box, ball, pill, carrier}) {
        Body(o, true);
        place(o);
        runners.push_back(o);
    }
    // The aura takes the carrier's place in this list, because the book has to sit beside the
    // collider.
    for (GameObject* o : {box, ball, pill, aura}) book(o);

    for (int step = 0; step < 400; ++step) {
        for (GameObject* o : runners) {
            glm::vec3 p = o->transform().position() + glm::vec3(r.Range(-0.4f, 0.4f), 0.0f, r.Range(-0.4f, 0.4f));
            // Every 60th step throws the runners across the field, so old pairs must be dropped
            // and distant ones found within a single step.
            if (step % 60 == 59) p = {r.Range(-12.0f, 12.0f), 0.0f, r.Range(-12.0f, 12.0f)};  // a jump
            o->transform().SetPosition(glm::clamp(p, glm::vec3(-13.0f), glm::vec3(13.0f)));
            o->transform().Rotate({0.0f, r.Range(-20.0f, 20.0f), 0.0f});
        }
        // Triggers without a body that creep by at most 0.05 a step, so changes come from the
        // trigger's side too.
        for (int i = 3; i < 10; ++i)  // sway in place
            triggers[static_cast<std::size_t>(i)]->transform().Translate({0.05f * std::sin(0.3f * static_cast<float>(step)), 0.0f, 0.0f});
        // Only the parent is moved. The three triggers on the shelf must be noticed as moved
        // although their own local positions stay the same.
        shelf->transform().SetPosition({8.0f * std::sin(0.05f * static_cast<float>(step)), 0.0f, 0.0f});
        if (step % 23 == 0) {
            // Starts at 10 to leave the shelf's and the swaying triggers alone. When a sphere is
            // drawn there is no BoxCollider and nothing is resized.
            auto* resized = triggers[static_cast<std::size_t>(r.Range(10, 80))]->GetComponent<BoxCollider>();
            if (resized) resized->SetSize({r.Range(0.3f, 4.0f), 1.5f, r.Range(0.3f, 4.0f)});
        }
        if (step % 37 == 0) {
            Collider* toggled = triggers[static_cast<std::size_t>(r.Range(10, 80))]->GetComponent<Collider>();
            // No exit will come for these pairs, so the book has to be cleared by hand, whichever
            // place the id holds in the pair. Switching a collider back on needs nothing, since
            // fresh enters fill the book again.
            if (toggled->enabled())  // it leaves its pairs without a word
                std::erase_if(booked, [id = toggled->instanceId()](const Pair& p) { return p.first == id || p.second == id; });
            toggled->SetEnabled(!toggled->enabled());
        }
        tw.Step();
        const std::set<Pair> expected = OverlappingPairs(colliders);
        ASSERT_EQ(booked, expected) << "after step " << step;
        // Also compares the engine's own count, which would show a pair it holds without having
        // told the hooks.
        ASSERT_EQ(physics().triggerPairCount(), expected.size()) << "after step " << step;
    }
}

// The shield's front starts at z = 1.6 and the gate begins at 9.75, so at 0.25 a step the shield
// enters on move 33 and leaves on move 36. The runner's own front, starting at 0.5, enters on move
// 38, within the 40 made.
TEST_F(TriggerTest, AColliderPutUnderABodyTravelsWithIt) {
    GameObject* gate = Box("Gate", {0, 0, 10}, {2, 2, 0.5f}, true);
    GameObject* runner = Sphere("Runner", {0, 0, 0}, 0.5f);
    Body(runner, true);
    GameObject* shield = Box("Shield", {0, 0, 1.5f}, {1, 1, 0.2f});  // static until it is carried
    Listen(gate);
    // This step runs while the shield still has no body, so parenting it afterwards has to change
    // a collider the physics already knows.
    tw.Step();
    shield->transform().SetParent(&runner->transform());
    for (int i = 0; i < 40; ++i) {
        runner->transform().Translate({0, 0, 0.25f}, Space::World);
        tw.Step();
    }
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0], "Gate enter Shield") << "the carried shield reaches the gate first";
}

}  // namespace
}  // namespace engine::testing
