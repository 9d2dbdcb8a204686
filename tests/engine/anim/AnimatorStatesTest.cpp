// Animator states under the test world's fixed frame time: when a non-looping state ends, how
// speed scales that, looping states, transitions on conditions and exit times, and the enabled flag.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Anim.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {
namespace {

// Steps one frame at a time and returns the frames (1-based, after Play) in which `state` ended.
std::vector<int> FramesEnded(TestWorld& tw, Animator& a, const std::string& state, int frames) {
    std::vector<int> ended;
    // Declared outside the loop so the listener can read the number of the frame being stepped at
    // the moment the end is raised.
    int frame = 0;
    a.OnStateEnd(state, [&] { ended.push_back(frame); });
    for (frame = 1; frame <= frames; ++frame) tw.Step();
    return ended;
}

// The expected frame is 30 divided by the product of the three factors, since 0.5 s is 30 frames
// at normal speed. With animator speed 2 and state speed 1.5 that is 30 / 3 = 10; with a time
// scale of 0.5 it is 60.
struct EndCase {
    const char* name;
    float animatorSpeed;
    float stateSpeed;
    float timeScale;
    int expectedFrame;  // a 0.5 s state at 60 frames a second
};

class AnimatorStateEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(AnimatorStateEnd, FiresOnceInTheFrameItsTimePassesItsLength) {
    const EndCase& c = GetParam();
    TestWorld tw;
    Time::SetTimeScale(c.timeScale);
    Animator* a = tw.Create("Mother")->AddComponent<Animator>();
    // The only state listed, so it is entered on the first step without a Play call.
    a->states = {{"Fall", 0.5f, false, c.stateSpeed}};
    a->speed = c.animatorSpeed;
    int eventCount = 0;
    std::string endedName;
    // Listens to the general event alongside the per-state listener inside FramesEnded, so one run
    // checks that both fire once for the same end.
    a->stateEnded.Subscribe([&](const std::string& s) {
        ++eventCount;
        endedName = s;
    });

    // Runs to three times the expected frame, long enough for an end that was raised again on a
    // later pass to be counted.
    const std::vector<int> ended = FramesEnded(tw, *a, "Fall", c.expectedFrame * 3);
    ASSERT_EQ(ended.size(), 1u) << c.name << ": the end must fire exactly once";
    EXPECT_EQ(ended[0], c.expectedFrame) << c.name;
    EXPECT_EQ(eventCount, 1);
    EXPECT_EQ(endedName, "Fall");
    EXPECT_EQ(a->currentState(), "Fall") << "a state without a way out holds at its end";
    // Twice the state's length has gone by since it ended, so exactly 1 shows that the time is
    // held at the end and does not run on.
    EXPECT_FLOAT_EQ(a->normalizedTime(), 1.0f);
    EXPECT_TRUE(a->stateFinished());
}

// Tests are named by index because the case names contain spaces; those names appear in the
// failure messages instead.
INSTANTIATE_TEST_SUITE_P(Speeds, AnimatorStateEnd,
                         ::testing::Values(EndCase{"normal", 1.0f, 1.0f, 1.0f, 30},
                                           EndCase{"animator twice as fast", 2.0f, 1.0f, 1.0f, 15},
                                           EndCase{"animator at half speed", 0.5f, 1.0f, 1.0f, 60},
                                           EndCase{"state speed multiplies", 2.0f, 1.5f, 1.0f, 10},
                                           EndCase{"time scale slows it", 1.0f, 1.0f, 0.5f, 60}),
                         [](const auto& p) { return "case" + std::to_string(p.index); });

TEST(AnimatorStates, PlayRestartsTheStateThatIsPlaying) {
    TestWorld tw;
    Animator* a = tw.Create("Mother")->AddComponent<Animator>();
    a->states = {{"Run", 1.0f, true, 1.0f}};
    // 45 frames of a 60-frame state put it at 0.75.
    tw.Step(45);
    EXPECT_NEAR(a->normalizedTime(), 0.75f, 1e-4f);
    // Takes effect at once: the clock reads zero before another frame is stepped.
    a->Play("Run");
    EXPECT_EQ(a->stateTime(), 0.0f);
    a->Play("Run", 0.5f);
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-4f) << "Play may start part way in";
}

TEST(AnimatorStates, PlayingAFinishedStateAgainEndsItAgain) {
    TestWorld tw;
    Animator* a = tw.Create("Mother")->AddComponent<Animator>();
    a->states = {{"Idle", 1.0f, true, 1.0f}, {"Kick", 0.25f, false, 1.0f}};
    int ends = 0;
    a->OnStateEnd("Kick", [&] { ++ends; });
    // Enters Idle, the first state, so that Kick is begun by Play and not as the default.
    tw.Step();
    a->Play("Kick");
    // 0.25 s is 15 frames, so Kick ends on the last of these.
    tw.Step(15);
    EXPECT_EQ(ends, 1);
    a->Play("Kick");
    // Play has to clear the finished mark as well as the clock; if the mark stayed, the second end
    // would never be raised.
    EXPECT_FALSE(a->stateFinished());
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
    // One frame short of the length. Time left over from the first play would bring the end inside
    // these 14 frames.
    tw.Step(14);
    EXPECT_EQ(ends, 1) << "ended early on the second play";
    tw.Step();
    EXPECT_EQ(ends, 2);
}

TEST(AnimatorStates, LeavingANonLoopingStateEarlyRaisesNoEnd) {
    TestWorld tw;
    Animator* a = tw.Create("Mother")->AddComponent<Animator>();
    a->states = {{"Kick", 0.5f, false, 1.0f}, {"Idle", 1.0f, true, 1.0f}};
    int ends = 0;
    a->stateEnded.Subscribe([&](const std::string&) { ++ends; });
    // A third of Kick's 30 frames.
    tw.Step(10);
    a->Play("Idle");
    // Far more than the 20 frames Kick had left, so an end still pending for it would show. Idle
    // also completes a pass here, which must not count as an end either.
    tw.Step(60);
    EXPECT_EQ(ends, 0);
}

TEST(AnimatorStates, ALoopingStateWrapsAndNeverEnds) {
    TestWorld tw;
    Animator* a = tw.Create("Mother")->AddComponent<Animator>();
    a->states = {{"Run", 0.5f, true, 1.0f}};
    int ends = 0;
    a->stateEnded.Subscribe([&](const std::string&) { ++ends; });
    // 75 frames are 1.25 s, or 2.5 passes of 0.5 s: two whole loops counted, and a normalized time
    // of 0.5 within the third.
    tw.Step(75);  // 2.5 passes
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(a->stateFinished());
    EXPECT_EQ(a->loopCount(), 2);
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-4f);
}

TEST(AnimatorStates, ADisabledAnimatorStandsStillAndCarriesOnWhenEnabled) {
    TestWorld tw;
    Animator* a = tw.Create("Mother")->AddComponent<Animator>();
    a->states = {{"Fall", 0.5f, false, 1.0f}};
    int ends = 0;
    a->stateEnded.Subscribe([&](const std::string&) { ++ends; });
    tw.Step(10);
    const float at = a->stateTime();
    a->SetEnabled(false);
    // Twice the state's whole length. If disabled frames counted, the end would fall in here.
    tw.Step(60);
    EXPECT_FLOAT_EQ(a->stateTime(), at);
    EXPECT_EQ(ends, 0);
    a->SetEnabled(true);
    tw.Step(20);
    EXPECT_EQ(ends, 1) << "30 enabled frames in all make the 0.5 s state end";
}

TEST(AnimatorStates, TheDefaultStateIsEnteredBeforeTheFirstUpdateUnlessPlayCameFirst) {
    TestWorld tw;
    Animator* a = tw.Create("A")->AddComponent<Animator>();
    a->states = {{"Idle", 1.0f, true, 1.0f}, {"Dance", 1.0f, true, 1.0f}};
    a->defaultState = "Dance";
    // Adding the component and naming the default enter nothing; the state stays empty until a
    // frame runs.
    EXPECT_EQ(a->currentState(), "");
    tw.Step();
    EXPECT_EQ(a->currentState(), "Dance");

    Animator* b = tw.Create("B")->AddComponent<Animator>();
    b->states = a->states;
    b->defaultState = "Dance";
    // Play comes before the first step, so the default must not replace Idle when that step
    // arrives.
    b->Play("Idle");
    tw.Step();
    EXPECT_EQ(b->currentState(), "Idle");
}

TEST(AnimatorStates, PlayingAnUnknownStateIsReportedAndChangesNothing) {
    TestWorld tw;
    LogCapture log;
    Animator* a = tw.Create("Mother")->AddComponent<Animator>();
    a->states = {{"Idle", 1.0f, true, 1.0f}};
    tw.Step();
    a->Play("Idel");
    // The failed lookup must leave the playing state alone and not clear it or return to the
    // default.
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_TRUE(log.Contains("has no state 'Idel'")) << log.Joined();
}

// A condition, the writes to make before the first frame, and whether the transition guarded by
// that condition should then be taken.
struct ConditionCase {
    const char* name;
    AnimCondition condition;
    std::function<void(Animator&)> set;
    bool fires;
};

class AnimatorCondition : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(AnimatorCondition, MovesOnlyWhenItHolds) {
    const ConditionCase& c = GetParam();
    TestWorld tw;
    LogCapture log;  // the undeclared case is reported
    Animator* a = tw.Create("Mother")->AddComponent<Animator>();
    a->parameters = {{"Speed", AnimParameterKind::Float, 0.0f}, {"Lane", AnimParameterKind::Int, 0.0f},
                     {"Happy", AnimParameterKind::Bool, 0.0f}};
    // Walk is listed first, so it is the state entered when no default is named.
    a->states = {{"Walk", 1.0f, true, 1.0f}, {"Other", 1.0f, true, 1.0f}};
    a->transitions.push_back({"Walk", "Other", {c.condition}});
    // Written before the only step. That one frame both enters Walk and tests its transitions, so
    // a condition that holds shows Other straight away.
    c.set(*a);
    tw.Step();
    EXPECT_EQ(a->currentState(), c.fires ? "Other" : "Walk") << c.name;
}

// Greater is strict: 0.6 passes a threshold of 0.5 and 0.5 itself does not. The Less case writes
// nothing and relies on the declared default of 0. Integers are compared with a float threshold,
// so a lane of 2 equals 2.0.
INSTANTIATE_TEST_SUITE_P(
    Conditions, AnimatorCondition,
    ::testing::Values(
        ConditionCase{"float above", {"Speed", AnimConditionMode::Greater, 0.5f}, [](Animator& a) { a.SetFloat("Speed", 0.6f); }, true},
        ConditionCase{"float at the threshold is not above", {"Speed", AnimConditionMode::Greater, 0.5f},
                      [](Animator& a) { a.SetFloat("Speed", 0.5f); }, false},
        ConditionCase{"float below", {"Speed", AnimConditionMode::Less, 0.5f}, [](Animator&) {}, true},
        ConditionCase{"int equals", {"Lane", AnimConditionMode::Equals, 2.0f}, [](Animator& a) { a.SetInteger("Lane", 2); }, true},
        ConditionCase{"int differs", {"Lane", AnimConditionMode::Equals, 2.0f}, [](Animator& a) { a.SetInteger("Lane", 1); }, false},
        ConditionCase{"int not equal", {"Lane", AnimConditionMode::NotEqual, 0.0f}, [](Animator& a) { a.SetInteger("Lane", -1); }, true},
        ConditionCase{"bool true", {"Happy", AnimConditionMode::If, 0.0f}, [](Animator& a) { a.SetBool("Happy", true); }, true},
        ConditionCase{"bool false needed", {"Happy", AnimConditionMode::IfNot, 0.0f}, [](Animator& a) { a.SetBool("Happy", true); }, false},
        ConditionCase{"undeclared reads as false", {"Nobody", AnimConditionMode::If, 0.0f}, [](Animator&) {}, false}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

TEST(AnimatorStates, AllConditionsOfATransitionMustHold) {
    TestWorld tw;
    Animator* a = tw.Create("Mother")->AddComponent<Animator>();
    a->parameters = {{"Happy", AnimParameterKind::Bool}, {"Go", AnimParameterKind::Trigger}};
    a->states = {{"Walk", 1.0f, true, 1.0f}, {"Dance", 1.0f, true, 1.0f}};
    a->transitions.push_back({"Walk", "Dance", {{"Happy", AnimConditionMode::If, 0.0f}, {"Go", AnimConditionMode::If, 0.0f}}});
    a->SetTrigger("Go");
    // Several frames with one condition met and the other not, to show that testing the trigger
    // repeatedly does not use it up.
    tw.Step(3);
    EXPECT_EQ(a->currentState(), "Walk");
    EXPECT_TRUE(a->IsTriggerSet("Go")) << "a transition that did not fire must not consume its trigger";
    a->SetBool("Happy", true);
    // Go is still set from before, so making Happy true is enough to complete the pair; taking the
    // transition then consumes the trigger.
    tw.Step();
    EXPECT_EQ(a->currentState(), "Dance");
    EXPECT_FALSE(a->IsTriggerSet("Go"));
}

TEST(AnimatorStates, AnExitTimeTransitionLeavesAtTheEndAfterTheEndEvent) {
    TestWorld tw;
    Animator* a = tw.Create("Mother")->AddComponent<Animator>();
    a->states = {{"Idle", 1.0f, true, 1.0f}, {"Kick", 0.5f, false, 1.0f}};
    // Without conditions the exit time alone decides, and 1.0 means one full length of Kick.
    a->transitions.push_back({"Kick", "Idle", {}, 1.0f});
    std::vector<std::string> seen;
    // Records which state is current while the end is being raised. Seeing Kick there, and Idle
    // after the step, proves that listeners run before the transition moves on.
    a->OnStateEnd("Kick", [&] { seen.push_back("ended in " + a->currentState()); });
    tw.Step();
    a->Play("Kick");
    // Kick lasts 30 frames, so 29 leave it one frame short of both its end and its exit time.
    tw.Step(29);
    EXPECT_EQ(a->currentState(), "Kick");
    tw.Step();
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_EQ(seen, std::vector<std::string>{"ended in Kick"});
}

TEST(AnimatorStates, AnEndListenerThatPlaysAnotherStateIsNotOverruledInTheSameFrame) {
    TestWorld tw;
    Animator* a = tw.Create("Mother")->AddComponent<Animator>();
    a->states = {{"Fall", 0.5f, false, 1.0f}, {"Idle", 1.0f, true, 1.0f}, {"Crawl", 1.0f, true, 1.0f}};
    a->transitions.push_back({"Fall", "Idle", {}, 1.0f});
    // The end and the exit time fall in the same frame, and the listener runs first. Once it has
    // chosen Crawl, the pending move to Idle belongs to a state no longer playing and must be
    // dropped.
    a->OnStateEnd("Fall", [&] { a->Play("Crawl"); });
    tw.Step(30);
    EXPECT_EQ(a->currentState(), "Crawl");
    // Crawl was entered during frame 30 itself, so none of that frame's time is credited to it.
    EXPECT_FLOAT_EQ(a->stateTime(), 0.0f);
}

TEST(AnimatorStates, AnEndListenerMayDestroyTheAnimatorsObjectAtOnce) {
    TestWorld tw;
    GameObject* mother = tw.Create("Mother");
    Animator* a = mother->AddComponent<Animator>();
    a->states = {{"Fall", 0.5f, false, 1.0f}, {"Idle", 1.0f, true, 1.0f}};
    // Gives the animator something left to do after the end event. The listener destroys it in
    // between, so its update must not touch its own state again once the event returns.
    a->transitions.push_back({"Fall", "Idle", {}, 1.0f});
    int ends = 0;
    a->OnStateEnd("Fall", [&] {
        ++ends;
        DestroyImmediate(mother);
    });
    // Ten frames beyond the end, so the world also goes on stepping without the object. From frame
    // 30 on, `a` and `mother` dangle, which is why the checks below use the counter and a lookup
    // by name.
    tw.Step(40);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(GameObject::Find("Mother"), nullptr);
}

TEST(AnimatorStates, StartReportsTransitionsThatCannotWork) {
    TestWorld tw;
    LogCapture log;
    Animator* a = tw.Create("Mother")->AddComponent<Animator>();
    a->parameters = {{"Fall", AnimParameterKind::Trigger}};
    a->states = {{"Run", 1.0f, true, 1.0f}};
    // One mistake in each entry: a missing target state, an undeclared parameter, and a move from
    // any state with nothing to hold it back.
    a->transitions = {{"Run", "Flal", {{"Fall", AnimConditionMode::If, 0.0f}}},
                      {"Run", "Run", {{"Tripped", AnimConditionMode::If, 0.0f}}},
                      {"", "Run", {}}};
    tw.Step();
    EXPECT_TRUE(log.Contains("'Run' -> 'Flal' leads to a state that does not exist")) << log.Joined();
    EXPECT_TRUE(log.Contains("reads parameter 'Tripped', which is not declared")) << log.Joined();
    EXPECT_TRUE(log.Contains("'(any state)' -> 'Run' has neither conditions nor an exit time")) << log.Joined();
    // The exact count shows that the correct parts, such as the declared Fall trigger, raise no
    // message of their own.
    EXPECT_EQ(log.messages().size(), 3u) << log.Joined();
}

TEST(AnimatorStates, ACrossFadeBlendsFromTheOldStateOverItsDuration) {
    TestWorld tw;
    Animator* a = tw.Create("Mother")->AddComponent<Animator>();
    a->parameters = {{"Fast", AnimParameterKind::Bool}};
    a->states = {{"Walk", 1.0f, true, 1.0f}, {"Run", 1.0f, true, 1.0f}};
    // The last two values are the exit time and the fade's duration in seconds; the negative exit
    // time sets none, so the condition alone decides.
    a->transitions.push_back({"Walk", "Run", {{"Fast", AnimConditionMode::If, 0.0f}}, -1.0f, 0.2f});
    tw.Step(6);
    a->SetBool("Fast", true);
    // Walk advances to its seventh frame, then the transition is taken. The fade starts with the
    // new state at weight 0, although Run is already the current one.
    tw.Step();
    EXPECT_EQ(a->currentState(), "Run");
    EXPECT_EQ(a->previousState(), "Walk");
    EXPECT_FLOAT_EQ(a->blendWeight(), 0.0f);
    tw.Step(6);  // 0.1 s of 0.2 s
    EXPECT_NEAR(a->blendWeight(), 0.5f, 1e-4f);
    // Seven frames before the fade and six during it make 13, over Walk's length of 60 frames.
    EXPECT_NEAR(a->previousNormalizedTime(), 13.0f / 60.0f, 1e-4f) << "the old state keeps its clock while fading";
    // Completes the 0.2 s. The old state is then let go, and its name reads as empty.
    tw.Step(6);
    EXPECT_EQ(a->previousState(), "");
    EXPECT_FLOAT_EQ(a->blendWeight(), 1.0f);
}

}  // namespace
}  // namespace engine::testing
