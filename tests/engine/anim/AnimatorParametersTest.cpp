// Animator parameters: what undeclared and declared parameters read, kinds, and triggers that
// stay set until a transition takes them.
#include <gtest/gtest.h>

#include "engine/anim/Anim.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {
namespace {

// Checks how an Animator stores and converts its parameters, then how transitions use up triggers.
// The first tests need no states: they declare parameters straight in the public list, write
// through the setters and read back through the getters, with a LogCapture counting warnings where
// misuse is expected. The AnimatorTriggers fixture adds a three-state controller and steps the
// world, because a trigger is taken only when a frame evaluates transitions.
Animator* MakeAnimator(TestWorld& tw) { return tw.Create("Figure")->AddComponent<Animator>(); }

TEST(AnimatorParameters, AnUndeclaredNameIsReportedOnceReadsAsDefaultAndTakesNoWrites) {
    TestWorld tw;
    LogCapture log;
    Animator* a = MakeAnimator(tw);
    a->SetBool("Run", true);
    EXPECT_FALSE(a->GetBool("Run"));
    EXPECT_EQ(a->GetFloat("Run"), 0.0f);
    a->SetInteger("Lane", 2);
    EXPECT_EQ(a->GetInteger("Lane"), 0);
    EXPECT_FALSE(a->IsTriggerSet("Fall"));
    EXPECT_FALSE(a->HasParameter("Run"));
    // Seven calls touch three names, Run, Lane and Fall, and leave three messages, so later uses
    // of a name stay quiet.
    ASSERT_EQ(log.messages().size(), 3u) << "one warning per name: " << log.Joined();
    EXPECT_TRUE(log.Contains("'Figure': no parameter 'Run' is declared")) << log.Joined();

    // Declared later in code, it is known from then on.
    a->parameters.push_back({"Run", AnimParameterKind::Bool, 0.0f});
    // The earlier write of true was dropped, not kept for later, so it is made again now that the
    // name exists.
    a->SetBool("Run", true);
    EXPECT_TRUE(a->GetBool("Run"));
    EXPECT_EQ(log.messages().size(), 3u) << log.Joined();
}

// A declaration and what each of the three getters must return for it before anything has been
// written.
struct DeclaredCase {
    const char* name;
    AnimParameterKind kind;
    float defaultValue;
    bool asBool;
    float asFloat;
    int asInt;
};

class AnimatorDeclaredParameter : public ::testing::TestWithParam<DeclaredCase> {};

// Any getter may read any kind. A float of 2.5 reads as true and as the integer 2. An int declared
// with 2.6 is already rounded when stored, so GetFloat gives 3.0 as well as GetInteger giving 3.
TEST_P(AnimatorDeclaredParameter, ReadsItsDefaultThroughEveryGetter) {
    const DeclaredCase& c = GetParam();
    TestWorld tw;
    Animator* a = MakeAnimator(tw);
    a->parameters.push_back({"P", c.kind, c.defaultValue});
    EXPECT_TRUE(a->HasParameter("P"));
    EXPECT_EQ(a->GetBool("P"), c.asBool) << c.name;
    EXPECT_FLOAT_EQ(a->GetFloat("P"), c.asFloat) << c.name;
    EXPECT_EQ(a->GetInteger("P"), c.asInt) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AnimatorDeclaredParameter,
    ::testing::Values(DeclaredCase{"float", AnimParameterKind::Float, 2.5f, true, 2.5f, 2},
                      DeclaredCase{"float zero", AnimParameterKind::Float, 0.0f, false, 0.0f, 0},
                      DeclaredCase{"int rounds its default", AnimParameterKind::Int, 2.6f, true, 3.0f, 3},
                      DeclaredCase{"bool set", AnimParameterKind::Bool, 1.0f, true, 1.0f, 1},
                      DeclaredCase{"bool clear", AnimParameterKind::Bool, 0.0f, false, 0.0f, 0},
                      DeclaredCase{"trigger starting set", AnimParameterKind::Trigger, 1.0f, true, 1.0f, 1}),
    [](const auto& p) {
        std::string n = p.param.name;
        // Test names may hold only letters, digits and underscores, so "float zero" becomes
        // "float_zero". The cast matters because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(AnimatorParameters, EachKindKeepsWhatWasSet) {
    TestWorld tw;
    Animator* a = MakeAnimator(tw);
    a->parameters = {{"Run", AnimParameterKind::Bool}, {"Speed", AnimParameterKind::Float},
                     {"Lane", AnimParameterKind::Int}, {"Kick", AnimParameterKind::Trigger}};
    a->SetBool("Run", true);
    a->SetFloat("Speed", 3.25f);
    // A negative value shows that the sign survives storage.
    a->SetInteger("Lane", -2);
    a->SetTrigger("Kick");
    EXPECT_TRUE(a->GetBool("Run"));
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 3.25f);
    EXPECT_EQ(a->GetInteger("Lane"), -2);
    EXPECT_TRUE(a->IsTriggerSet("Kick"));
    // Resetting clears the trigger directly, with no frame stepped and no transition involved.
    a->ResetTrigger("Kick");
    EXPECT_FALSE(a->IsTriggerSet("Kick"));
    a->SetBool("Run", false);
    EXPECT_FALSE(a->GetBool("Run"));
}

TEST(AnimatorParameters, WritingADeclaredParameterWithAnotherKindIsReportedOnceAndIgnored) {
    TestWorld tw;
    LogCapture log;
    Animator* a = MakeAnimator(tw);
    a->parameters.push_back({"Speed", AnimParameterKind::Float, 1.5f});
    a->SetBool("Speed", false);
    // The same wrong write again, so that the single message counted below proves the report is
    // not repeated.
    a->SetBool("Speed", false);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.5f) << "a bool write must not change a float parameter";
    ASSERT_EQ(log.messages().size(), 1u) << log.Joined();
    EXPECT_TRUE(log.Contains("'Speed' is a float, not a bool")) << log.Joined();
}

TEST(AnimatorParameters, ChangingADeclarationInCodeStartsThatParameterAfresh) {
    TestWorld tw;
    Animator* a = MakeAnimator(tw);
    a->parameters = {{"Speed", AnimParameterKind::Float, 1.0f}, {"Lane", AnimParameterKind::Int, 0.0f}};
    a->SetFloat("Speed", 4.0f);
    a->SetInteger("Lane", 2);
    // Replaces slot 0 in place while it holds 4.0. Mood must read its own default of 3, and Lane
    // in slot 1 must keep the 2 it was given, not fall back to its default of 0.
    a->parameters[0] = {"Mood", AnimParameterKind::Int, 3.0f};
    EXPECT_EQ(a->GetInteger("Mood"), 3) << "should start from its own default, not the old slot's value";
    EXPECT_EQ(a->GetInteger("Lane"), 2) << "an untouched parameter keeps its value";
}

// A small controller: Run <-> Idle on a bool, Kick from Idle only on a trigger.
class AnimatorTriggers : public ::testing::Test {
protected:
    // Running is set before the first step because the Run to Idle transition fires while it is
    // false; left unset, the figure would not stay in Run. No default state is named, so the first
    // one listed is entered.
    void SetUp() override {
        a = MakeAnimator(tw);
        a->parameters = {{"Running", AnimParameterKind::Bool}, {"Kick", AnimParameterKind::Trigger},
                         {"Restart", AnimParameterKind::Trigger}};
        // The values are name, length in seconds, looping and speed.
        a->states = {{"Run", 1.0f, true, 1.0f}, {"Idle", 1.0f, true, 1.0f}, {"Kick", 0.5f, false, 1.0f}};
        a->transitions.push_back({"Run", "Idle", {{"Running", AnimConditionMode::IfNot, 0.0f}}});
        a->transitions.push_back({"Idle", "Run", {{"Running", AnimConditionMode::If, 0.0f}}});
        a->transitions.push_back({"Idle", "Kick", {{"Kick", AnimConditionMode::If, 0.0f}}});
        a->SetBool("Running", true);
        tw.Step();
        ASSERT_EQ(a->currentState(), "Run");
    }
    TestWorld tw;
    Animator* a = nullptr;
};

TEST_F(AnimatorTriggers, ATriggerNoTransitionTakesStaysSetUntilOneDoes) {
    a->SetTrigger("Kick");
    tw.Step(10);
    EXPECT_EQ(a->currentState(), "Run") << "Run has no transition on Kick";
    EXPECT_TRUE(a->IsTriggerSet("Kick")) << "an untaken trigger must stay set";

    a->SetBool("Running", false);
    // Kick is already set when Idle is entered, yet it may not be taken in this same frame.
    tw.Step();
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_TRUE(a->IsTriggerSet("Kick")) << "one transition a frame: Kick waits for the next";
    tw.Step();
    EXPECT_EQ(a->currentState(), "Kick");
    EXPECT_FALSE(a->IsTriggerSet("Kick")) << "the transition that took the trigger must consume it";
}

TEST_F(AnimatorTriggers, AResetTriggerFiresNothing) {
    a->SetTrigger("Kick");
    a->ResetTrigger("Kick");
    a->SetBool("Running", false);
    // Five frames are ample for Run to Idle to Kick, which takes two, so resting in Idle shows
    // that the trigger is gone.
    tw.Step(5);
    EXPECT_EQ(a->currentState(), "Idle");
}

TEST_F(AnimatorTriggers, AnAnyStateTransitionIntoThePlayingStateWaitsWithItsTrigger) {
    // An empty source name means the transition applies from any state, Run itself included.
    a->transitions.push_back({"", "Run", {{"Restart", AnimConditionMode::If, 0.0f}}});
    // Keeps Run well short of the end of its one-second loop. A larger time afterwards then means
    // it simply played on, and a smaller one can only come from a restart.
    tw.Step(30);
    const float before = a->stateTime();
    a->SetTrigger("Restart");
    tw.Step();
    EXPECT_GT(a->stateTime(), before) << "Run must not restart itself without canTransitionToSelf";
    EXPECT_TRUE(a->IsTriggerSet("Restart"));

    // The trigger is not set again: the one left waiting from the refused frame is what fires now.
    a->transitions.back().canTransitionToSelf = true;
    tw.Step();
    EXPECT_LT(a->stateTime(), before) << "with canTransitionToSelf the state restarts";
    EXPECT_FALSE(a->IsTriggerSet("Restart"));
}

}  // namespace
}  // namespace engine::testing
