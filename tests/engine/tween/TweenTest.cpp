// The scheduler's timing and lifetime rules: completion, delay, loops, From, pause, kill, time
// scale, bound targets and callbacks that change the tween list while it is being advanced.
#include <memory>
#include <vector>

#include "tests/engine/tween/TweenTestSupport.h"

namespace engine::testing {
namespace {

// A float that value tweens drive, with a count of completions.
struct Value {
    // Must stay the first member: tests write Value a{3.0f} to set the starting value.
    float v = 0.0f;
    int completed = 0;
    // The lambdas keep this, so a Value must not move or die while its tween is being stepped.
    // Several calls on one Value make independent tweens that share the field and the count.
    Tween To(float end, float duration) {
        return Tweens::To([this] { return v; }, [this](float x) { v = x; }, end, duration)
            .OnComplete([this] { ++completed; });
    }
};

// A component whose field a bound tween drives.
struct Gauge : Component {
    float fill = 0.0f;
    int writes = 0;
};

// Bound to the component, which is what ends the tween when the component is destroyed. Both
// lambdas refer to g and must not be called after that.
Tween TweenFill(Gauge& g, float end, float duration) {
    return Tweens::DoFloat(&g, [&g] { return g.fill; }, [&g](float f) { g.fill = f, ++g.writes; }, end, duration);
}

TEST_F(TweenTest, CompletesInTheFrameItReachesItsEndWithTheExactEndValue) {
    Value a;
    Tween t = a.To(0.3f, 1.0f);  // 0.3 is not a sum of tenths in binary: the end must still be exact
    // Nine frames make 0.9 s, where OutQuad has reached 0.99 of the way: 0.297, still short of the
    // end.
    world.Step(9);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(a.completed, 0) << "completed before its duration was up";
    EXPECT_LT(a.v, 0.3f);
    world.Step();
    EXPECT_EQ(a.completed, 1) << "did not complete in the frame its duration was up";
    EXPECT_EQ(a.v, 0.3f);
    EXPECT_FALSE(t.IsActive());
    world.Step(5);
    EXPECT_EQ(a.completed, 1) << "completion callback fired more than once";
    EXPECT_EQ(scheduler().activeCount(), 0u);
}

// A plain TEST with its own world, because the fixture's tenths of a second would hide the
// rounding. If the summed frames come out a hair under 0.5, a bare comparison with the duration
// would finish one frame late.
TEST(TweenTiming, CompletesOnTheFrameOfItsDurationAtSixtyFramesASecond) {
    TestWorld world;  // 1/60 s frames: 30 of them do not add up to exactly 0.5 in floats
    Value a;
    a.To(1.0f, 0.5f);
    world.Step(29);
    EXPECT_EQ(a.completed, 0);
    world.Step();
    EXPECT_EQ(a.completed, 1) << "a 0.5 s tween should complete in frame 30";
    EXPECT_EQ(a.v, 1.0f);
}

// Progress cannot be worked out as time over duration here, so the end value and the callback must
// both come without that division.
TEST_F(TweenTest, ZeroDurationJumpsToTheEndInItsFirstStep) {
    Value a;
    a.To(4.0f, 0.0f);
    world.Step();
    EXPECT_EQ(a.v, 4.0f);
    EXPECT_EQ(a.completed, 1);
}

TEST_F(TweenTest, DelayHoldsTheValueAndTheStartIsReadWhenItEnds) {
    Value a;
    a.To(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    world.Step(4);
    EXPECT_EQ(a.v, 0.0f) << "changed during its delay";
    a.v = 2.0f;  // moved by someone else before the delay ends: the tween starts from here
    StepTo(1.0f);
    // 2 + (10 - 2) * 0.5 = 6. A start read when the tween was made would give 5.
    EXPECT_NEAR(a.v, 6.0f, 1e-3f) << "half way from the value at the end of the delay";
    StepTo(1.4f);
    EXPECT_EQ(a.completed, 0);
    StepTo(1.5f);
    EXPECT_EQ(a.completed, 1) << "delay plus duration should end at 1.5 s";
    EXPECT_EQ(a.v, 10.0f);
}

// Times are seconds from the start of the test, for a tween of 0 to 10 that takes one second per
// loop.
struct LoopCase {
    const char* name;
    LoopType type;
    // Counts plays, not repeats, so 3 ends at 3 s. 0 still plays once, and a negative count is
    // endless.
    int loops;
    float sampleAt;
    float sampleValue;
    float endsAt;
    float endValue;
};

// TweenTest already derives from ::testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, EachLoopRestartsReturnsOrContinues) {
    const LoopCase& c = GetParam();
    Value a;
    a.To(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    // StepTo only moves forwards, so a row's sampleAt must not lie after endsAt - kFrame, or the
    // check for early completion would be made too late.
    StepTo(c.sampleAt);
    EXPECT_NEAR(a.v, c.sampleValue, 1e-3f) << "at " << c.sampleAt << " s";
    StepTo(c.endsAt - kFrame);
    EXPECT_EQ(a.completed, 0) << "completed before its last loop ended";
    StepTo(c.endsAt);
    EXPECT_EQ(a.completed, 1) << "did not complete when its last loop ended";
    EXPECT_EQ(a.v, c.endValue);
}

// Yoyo at 1.2 s is 0.2 into a backward loop: 10 - 2 = 8. At 2.3 s it is forwards again, giving 3.
// An even number of yoyo loops ends at the start value and an odd one at the end value.
// Incremental starts each loop where the last one ended, so 1.5 s gives 10 + 5 and three loops end
// at 30.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoops,
    ::testing::Values(LoopCase{"Restart", LoopType::Restart, 3, 1.5f, 5.0f, 3.0f, 10.0f},
                      LoopCase{"YoyoComesBack", LoopType::Yoyo, 2, 1.2f, 8.0f, 2.0f, 0.0f},
                      LoopCase{"YoyoOddEndsAtTheEnd", LoopType::Yoyo, 3, 2.3f, 3.0f, 3.0f, 10.0f},
                      LoopCase{"Incremental", LoopType::Incremental, 3, 1.5f, 15.0f, 3.0f, 30.0f},
                      LoopCase{"ZeroMeansOnce", LoopType::Restart, 0, 0.5f, 5.0f, 1.0f, 10.0f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TweenTest, EndlessLoopsKeepGoingUntilKilled) {
    Value a;
    Tween t = a.To(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // About a thousand frames are summed by now, hence the wider tolerance of 1e-2 below.
    StepTo(100.3f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(a.completed, 0);
    EXPECT_NEAR(a.v, 3.0f, 1e-2f) << "loop 101 (forwards) at 0.3";
    StepTo(101.3f);
    EXPECT_NEAR(a.v, 7.0f, 1e-2f) << "loop 102 (backwards) at 0.3";
    t.Kill(true);
    EXPECT_EQ(a.completed, 1);
    EXPECT_EQ(a.v, 0.0f) << "completing an endless tween jumps to the end of its current (backwards) loop";
}

// From() swaps the ends: the given 10 becomes the start and the current 3 the end, so half way is
// 6.5. From(value) replaces only the start and keeps the given end, so b's own 3 is not used. b is
// made at 1.0 s and waits until 2.0 s, which puts its half way point at 2.5 s.
TEST_F(TweenTest, FromPlaysFromTheGivenValueToTheCurrentOne) {
    Value a{3.0f};
    a.To(10.0f, 1.0f).SetEase(Ease::Linear).From();
    EXPECT_EQ(a.v, 10.0f) << "From should jump to the given end value at once";
    StepTo(0.5f);
    EXPECT_NEAR(a.v, 6.5f, 1e-3f);
    StepTo(1.0f);
    EXPECT_EQ(a.v, 3.0f);

    Value b{3.0f};
    b.To(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f).From(0.0f);
    EXPECT_EQ(b.v, 0.0f) << "From(value) should jump to the value at once, even with a delay";
    StepTo(2.5f);
    EXPECT_NEAR(b.v, 5.0f, 1e-3f);
    StepTo(3.0f);
    EXPECT_EQ(b.v, 10.0f);
}

// From has already written the start when the delay is set, so the delay must still take hold on a
// tween prepared that way. Without it the value would be 9 at 0.9 s.
TEST_F(TweenTest, ADelaySetAfterFromStillHoldsTheStart) {
    Value a{3.0f};
    a.To(10.0f, 1.0f).SetEase(Ease::Linear).From(0.0f).SetDelay(1.0f);
    StepTo(0.9f);
    EXPECT_EQ(a.v, 0.0f) << "moved during its delay";
    StepTo(1.5f);
    EXPECT_NEAR(a.v, 5.0f, 1e-3f);
    StepTo(2.0f);
    EXPECT_EQ(a.completed, 1);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    Value a{3.0f};
    // Ends at 3 + 2 = 5. Taken as an absolute end, it would be 2.
    a.To(2.0f, 1.0f).SetRelative();
    StepTo(1.0f);
    EXPECT_EQ(a.v, 5.0f);
}

TEST_F(TweenTest, PausedTweenHoldsAndPlayGoesOnFromThere) {
    Value a;
    Tween t = a.To(10.0f, 1.0f).SetEase(Ease::Linear);
    world.Step(3);
    t.Pause();
    const float held = a.v;
    // Two seconds, longer than the whole tween, so paused time that still counted would finish it
    // on Play. Three of its ten frames are used, which leaves seven.
    world.Step(20);
    EXPECT_EQ(a.v, held);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    EXPECT_TRUE(t.IsPlaying());
    world.Step(6);
    EXPECT_EQ(a.completed, 0);
    world.Step();
    EXPECT_EQ(a.completed, 1) << "should end after the 7 frames it had left";
}

// Three states are covered: a is in mid-run, b is in the first of three loops, and c is still in
// its delay, with its motion not yet begun. Completing b has to add up the remaining loops, 3 * 10
// = 30, rather than stop at the end of the current one.
TEST_F(TweenTest, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
    Value a, b, c;
    Tween ta = a.To(10.0f, 1.0f);
    Tween tb = b.To(10.0f, 1.0f).SetLoops(3, LoopType::Incremental);
    Tween tc = c.To(10.0f, 1.0f).SetDelay(5.0f);
    world.Step(3);
    const float held = a.v;
    ta.Kill();
    tb.Kill(true);
    tc.Kill(true);
    // Runs past a's one second, so a kill that only delayed the end would show.
    world.Step(20);
    EXPECT_EQ(a.v, held);
    EXPECT_EQ(a.completed, 0) << "a plain kill must not run the completion callback";
    EXPECT_EQ(b.v, 30.0f) << "completing jumps past the remaining loops";
    EXPECT_EQ(b.completed, 1);
    EXPECT_EQ(c.v, 10.0f) << "a tween killed in its delay still completes to its end";
    EXPECT_EQ(c.completed, 1);
    tb.Kill(true);
    EXPECT_EQ(b.completed, 1) << "killing an ended tween does nothing";
    EXPECT_FALSE(ta.IsActive());
}

// Frames are counted with Step because StepTo waits on game time, and this test changes how that
// runs. Five real frames take the unscaled tween to 0.5 s. The next five, at scale 0.5, finish it
// but bring the scaled one only to 0.25 s, hence 2.5.
TEST_F(TweenTest, TimeScaleSlowsTweensUnlessTheyIgnoreIt) {
    Value scaled, unscaled;
    scaled.To(10.0f, 1.0f).SetEase(Ease::Linear);
    unscaled.To(10.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    world.world().time().timeScale = 0.0f;
    world.Step(5);
    EXPECT_EQ(scaled.v, 0.0f) << "a scaled tween moved while the game was paused";
    EXPECT_NEAR(unscaled.v, 5.0f, 1e-3f);
    world.world().time().timeScale = 0.5f;
    world.Step(5);
    EXPECT_NEAR(scaled.v, 2.5f, 1e-3f);
    EXPECT_EQ(unscaled.v, 10.0f);
}

TEST_F(TweenTest, SeveralTweensOnOneValueAllRunAndTheLaterOneWritesLast) {
    Value a;
    Tween up = a.To(10.0f, 2.0f).SetEase(Ease::Linear);
    Tween down = a.To(-10.0f, 1.0f).SetEase(Ease::Linear);
    StepTo(0.5f);
    // The second tween starts from what the first wrote in the first frame (0.5).
    EXPECT_NEAR(a.v, 0.5f + (-10.0f - 0.5f) * 0.5f, 1e-3f) << "the tween made last writes last in the frame";
    StepTo(1.0f);
    EXPECT_FALSE(down.IsActive());
    EXPECT_TRUE(up.IsActive());
    // The first tween works from its own start and elapsed time, not from the value it finds. The
    // -10 left by the second does not disturb it: 10 * 1.5 / 2 = 7.5.
    StepTo(1.5f);
    EXPECT_NEAR(a.v, 7.5f, 1e-3f) << "the first tween kept running underneath";
}

// Covers tweens bound to an object, to one of its components, and a paused one. With a deferred
// destroy they live until the frame ends; with DestroyImmediate they are gone when the call
// returns.
TEST_F(TweenTest, TweenBoundToADestroyedObjectEndsWithoutItsCallback) {
    GameObject* box = world.Create("Box");
    auto* gauge = box->AddComponent<Gauge>();
    GameObject* other = world.Create("Other");
    auto* otherGauge = other->AddComponent<Gauge>();
    int moveDone = 0, fillDone = 0;
    Tween move = Tweens::DoMoveX(*box, 5.0f, 1.0f).OnComplete([&] { ++moveDone; });
    Tween fill = TweenFill(*gauge, 1.0f, 1.0f).OnComplete([&] { ++fillDone; });
    Tween otherFill = TweenFill(*otherGauge, 1.0f, 1.0f);
    auto held = std::make_shared<int>(0);  // kept alive by a paused tween's callback until it ends
    // The callback's copy of held is a second reference. The count can fall back to 1 only when
    // the tween's stored callback is destroyed, even though a paused tween is never advanced to an
    // end.
    Tweens::DoScale(*box, 2.0f, 1.0f).OnComplete([held] { ++*held; }).Pause();
    world.Step(3);
    Destroy(box);
    EXPECT_TRUE(move.IsActive()) << "a deferred destroy takes effect at the end of the frame";
    world.Step();
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fill.IsActive());
    DestroyImmediate(other->GetComponent<Gauge>());
    EXPECT_FALSE(otherFill.IsActive()) << "a tween bound to a component dies with the component";
    // Takes the clock past the one second duration, so a tween that had survived would complete
    // and be counted.
    world.Step(20);
    EXPECT_EQ(moveDone, 0);
    EXPECT_EQ(fillDone, 0);
    EXPECT_EQ(scheduler().activeCount(), 0u);
    EXPECT_EQ(held.use_count(), 1) << "a paused tween of a destroyed object was never let go";
    EXPECT_EQ(*held, 0);
}

TEST_F(TweenTest, KillTweensOfEndsTheObjectsTweensAndLeavesOthers) {
    GameObject* box = world.Create("Box");
    GameObject* other = world.Create("Other");
    auto* gauge = box->AddComponent<Gauge>();
    int done = 0;
    Tweens::DoMoveX(*box, 5.0f, 1.0f).OnComplete([&] { ++done; });
    TweenFill(*gauge, 1.0f, 1.0f).OnComplete([&] { ++done; });
    Tween otherMove = Tweens::DoMoveX(*other, 5.0f, 1.0f);
    world.Step(3);
    EXPECT_TRUE(scheduler().IsTweening(*box));
    // Returns the number of tweens ended. With true, end values are written and callbacks run
    // before the call returns, so the checks below need no further step.
    EXPECT_EQ(Tweens::KillTweensOf(*box, true), 2) << "the object's own tween and its component's";
    EXPECT_EQ(done, 2);
    EXPECT_EQ(box->transform().position().x, 5.0f);
    EXPECT_EQ(gauge->fill, 1.0f);
    EXPECT_FALSE(scheduler().IsTweening(*box));
    EXPECT_TRUE(otherMove.IsActive());
    EXPECT_EQ(Tweens::KillTweensOf(*other), 1);
    EXPECT_LT(other->transform().position().x, 5.0f) << "a kill without complete leaves the value";
}

// The reach is one way: killing by object includes its components, but killing by component does
// not climb to the object.
TEST_F(TweenTest, KillTweensOfAComponentLeavesItsObjectsOwnTweens) {
    GameObject* box = world.Create("Box");
    auto* gauge = box->AddComponent<Gauge>();
    Tween move = Tweens::DoMoveX(*box, 5.0f, 1.0f);
    Tween fill = TweenFill(*gauge, 1.0f, 1.0f);
    EXPECT_TRUE(scheduler().IsTweening(*gauge));
    EXPECT_EQ(Tweens::KillTweensOf(*gauge), 1);
    EXPECT_FALSE(fill.IsActive());
    EXPECT_TRUE(move.IsActive());
}

TEST_F(TweenTest, KillTweensByIdEndsOnlyThatId) {
    Value a, b;
    a.To(1.0f, 1.0f).SetId("coins");
    Tween kept = b.To(1.0f, 1.0f).SetId("door");
    EXPECT_EQ(Tweens::KillTweens("coins", true), 1);
    EXPECT_EQ(a.completed, 1);
    EXPECT_TRUE(kept.IsActive());
}

// The completion callback changes the list from inside the step: it adds a tween, kills another,
// kills its own and destroys the object it is bound to. The running callback and the walk over the
// list must both survive that. The handles are declared before the lambdas because these capture
// them by reference.
TEST_F(TweenTest, CallbacksMayMakeAndKillTweens) {
    GameObject* box = world.Create("Box");
    Value chained, victim, selfKilled;
    Tween victimTween = victim.To(10.0f, 5.0f);
    Tween chain;
    Tween first;
    first = Tweens::DoMoveX(*box, 1.0f, 1.0f).OnComplete([&] {
        chain = chained.To(2.0f, 0.5f);
        victimTween.Kill();
        first.Kill(true);  // itself, already done: nothing happens
        DestroyImmediate(box);
    });
    // Searches the list by an id that no tween has, from the third frame on, when OutQuad has
    // brought the value to 5.1. It ends nothing, but must not upset the step it runs in.
    selfKilled.To(10.0f, 1.0f).OnUpdate([&] {
        if (selfKilled.v > 5.0f) Tweens::KillTweens("never set");
    });
    Tween killsItself;
    // Ends its own tween in its first update, while that tween is still being advanced.
    killsItself = selfKilled.To(10.0f, 1.0f).OnUpdate([&] { killsItself.Kill(); });
    StepTo(1.0f);
    EXPECT_TRUE(chain.IsActive()) << "a tween made in a callback runs";
    EXPECT_EQ(chained.v, 0.0f) << "a tween made during the step waits for the next frame";
    const float victimHeld = victim.v;
    // The chained tween takes its first step at 1.1 s, so its half second ends exactly here.
    StepTo(1.5f);
    EXPECT_EQ(chained.completed, 1);
    EXPECT_EQ(chained.v, 2.0f);
    EXPECT_EQ(victim.v, victimHeld) << "a tween killed in a callback stopped";
    EXPECT_EQ(victim.completed, 0);
    EXPECT_FALSE(killsItself.IsActive());
}

TEST_F(TweenTest, AnUpdateCallbackMayReplaceItself) {
    Value a;
    int first = 0, second = 0;
    Tween t;
    t = a.To(1.0f, 1.0f).OnUpdate([&] {
        ++first;
        // Setting a callback replaces the old one, and here the old one is still running. Over ten
        // frames the first runs once and the second in the other nine, the last frame included.
        t.OnUpdate([&] { ++second; });
    });
    StepTo(1.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 9);
}

TEST_F(TweenTest, CompletingATweenInsideAnotherCallbackRunsItsCallbackOnce) {
    Value a, b;
    Tween tb = b.To(5.0f, 3.0f);
    a.To(1.0f, 1.0f).OnComplete([&] { tb.Kill(true); });
    Tween ta2 = a.To(1.0f, 1.0f);
    (void)ta2;
    StepTo(1.0f);
    EXPECT_EQ(b.completed, 1);
    EXPECT_EQ(b.v, 5.0f);
    // Goes beyond b's own three seconds, so a tween left in the list after Kill(true) would report
    // its completion a second time.
    StepTo(4.0f);
    EXPECT_EQ(b.completed, 1);
}

// A handle has to recognise that its slot now belongs to another tween. Kill and Pause would each
// make IsPlaying false on the new one, so one check covers both. A default handle, never tied to a
// tween, accepts the same calls and chains without effect.
TEST_F(TweenTest, StaleHandlesDoNotReachTheTweenThatReusedTheirSlot) {
    Value a, b;
    Tween old = a.To(1.0f, 0.1f);
    world.Step(2);  // completes, then its slot is freed
    Tween fresh = b.To(1.0f, 1.0f);
    old.Kill();
    old.Pause();
    EXPECT_TRUE(fresh.IsPlaying()) << "a handle of an ended tween changed another tween";
    Tween none;
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.SetDelay(1.0f).IsActive());
}

TEST_F(TweenTest, ValueTweensOfEverySize) {
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    glm::vec4 colour{1.0f, 1.0f, 1.0f, 0.0f};
    Tweens::To([&] { return v2; }, [&](const glm::vec2& v) { v2 = v; }, glm::vec2(1, 2), 1.0f);
    Tweens::To([&] { return v3; }, [&](const glm::vec3& v) { v3 = v; }, glm::vec3(1, 2, 3), 1.0f);
    // Linear, unlike the two above, so that its half way values are plain: one channel falls from
    // 1 to 0 and another rises from 0 to 1, both at 0.5.
    Tweens::To([&] { return colour; }, [&](const glm::vec4& v) { colour = v; }, glm::vec4(1, 0, 0, 1), 1.0f)
        .SetEase(Ease::Linear);
    StepTo(0.5f);
    EXPECT_NEAR(colour.y, 0.5f, 1e-3f);
    EXPECT_NEAR(colour.w, 0.5f, 1e-3f);
    StepTo(1.0f);
    EXPECT_EQ(v2, glm::vec2(1, 2));
    EXPECT_EQ(v3, glm::vec3(1, 2, 3));
    EXPECT_EQ(colour, glm::vec4(1, 0, 0, 1));
}

TEST_F(TweenTest, MissingGetterOrTargetMakesNoTween) {
    LogCapture log;
    // Calling an empty std::function throws std::bad_function_call, so the getter must be rejected
    // when the tween is made, not at its first step. Each refusal logs one message.
    Tween t = Tweens::To(std::function<float()>{}, [](float) {}, 1.0f, 1.0f);
    EXPECT_TRUE(t.IsNull());
    Tween u = Tweens::DoFloat(nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
    EXPECT_TRUE(u.IsNull());
    EXPECT_EQ(log.messages().size(), 2u) << log.Joined();
}

}  // namespace
}  // namespace engine::testing
