// Routine timing under the fixed frame time of headless runs (1/60 s).
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace engine::testing {
namespace {

// Checks on which frame each kind of wait resumes and what ends a routine early. The fixture owns
// a world and a Host component that starts the routines, and each routine writes an event with the
// current frame number into the shared log. Since a frame is always 1/60 s, a wait in seconds
// turns into an exact frame count, and the tests compare frames instead of clock times.
struct Host : Component {};

class RoutineTest : public ::testing::Test {
public:
    TestWorld tw;
    Host* host = tw.Create("Host")->AddComponent<Host>();
    std::vector<std::pair<std::string, std::uint64_t>> log;  // (event, frame)

    void Note(std::string what) { log.emplace_back(std::move(what), Time::frameCount()); }
};

TEST_F(RoutineTest, WaitResumesOnTheFirstFrameItsTimeHasPassed) {
    tw.Step();  // frame 1
    // The fixture comes in as a parameter and not as a capture. Parameters are copied into the
    // coroutine frame, but captures stay in the lambda object, which is a temporary and is gone
    // when the routine resumes.
    host->StartRoutine([](RoutineTest* t) -> Routine {
        t->Note("start");
        co_await Wait{1.0f};
        t->Note("after 1 s");
        co_await Wait{0.5f};
        t->Note("after 1.5 s");
    }(this));
    tw.Step(120);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].second, 1u) << "a routine runs until its first wait at once";
    // 1 s is 60 frames, so a routine started in frame 1 resumes in frame 61; the 0.5 s after it
    // are 30 more, giving 91.
    EXPECT_EQ(log[1].second, 61u);
    EXPECT_EQ(log[2].second, 91u);
}

TEST_F(RoutineTest, NextFrameAndEndOfFrame) {
    struct Late : Component {
        RoutineTest* t = nullptr;
        void LateUpdate() override { t->Note("late"); }
    };
    tw.Create()->AddComponent<Late>()->t = this;
    tw.Step();
    // Drops the "late" entry of frame 1, so that only frame 2 is compared.
    log.clear();
    host->StartRoutine([](RoutineTest* t) -> Routine {
        co_await NextFrame{};
        t->Note("next");
        co_await EndOfFrame{};
        t->Note("end");
    }(this));
    tw.Step();
    // Within one frame: the routine step (5) comes before LateUpdate (7), end of frame after it.
    std::vector<std::string> order;
    for (auto& [what, frame] : log) order.push_back(what + "@" + std::to_string(frame));
    EXPECT_EQ(order, (std::vector<std::string>{"next@2", "late@2", "end@2"}));
}

TEST_F(RoutineTest, WaitZeroStillWaitsAFrame) {
    tw.Step();
    host->StartRoutine([](RoutineTest* t) -> Routine {
        co_await Wait{0.0f};
        t->Note("resumed");
    }(this));
    EXPECT_TRUE(log.empty());
    // The first frame after the start resumes it; a zero wait never continues inside StartRoutine.
    tw.Step();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].second, 2u);
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    int counter = 0;
    struct Counter : Component {
        int* c = nullptr;
        void Update() override { ++*c; }
    };
    tw.Create()->AddComponent<Counter>()->c = &counter;
    host->StartRoutine([](RoutineTest* t, int* c) -> Routine {
        // The inner lambda copies the pointer; the count it points to is a local of the test,
        // which outlives the steps below.
        co_await WaitUntil{[c] { return *c >= 5; }};
        t->Note("five");
    }(this, &counter));
    tw.Step(10);
    ASSERT_EQ(log.size(), 1u);
    // Update raises the count once a frame, to 5 in frame 5. Resuming in that same frame shows
    // that conditions are checked after Update; a check before it would give 6.
    EXPECT_EQ(log[0].second, 5u);
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndFirst) {
    auto inner = [](RoutineTest* t) -> Routine {
        t->Note("inner start");
        co_await Wait{0.25f};
        t->Note("inner end");
    };
    host->StartRoutine([](RoutineTest* t, auto innerFn) -> Routine {
        // Awaiting a routine runs it as part of this one: the outer waits through the inner 0.25
        // s, or 15 frames, and only then goes on.
        co_await innerFn(t);
        t->Note("outer after");
    }(this, inner));
    tw.Step(30);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].first, "inner end");
    EXPECT_EQ(log[2].first, "outer after");
    EXPECT_EQ(log[1].second, log[2].second) << "the outer one continues in the same step";
}

TEST_F(RoutineTest, RoutinesEndWithTheirObject) {
    auto forever = [](RoutineTest* t) -> Routine {
        for (;;) {
            co_await NextFrame{};
            t->Note("tick");
        }
    };
    // Deactivation stops them for good; reactivating does not bring them back.
    host->StartRoutine(forever(this));
    // Two frames give two ticks, which is the count that must stay unchanged through the rest of
    // the test.
    tw.Step(2);
    host->gameObject().SetActive(false);
    host->gameObject().SetActive(true);
    tw.Step(2);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(tw.world().routines().count(), 0u);

    host->StartRoutine(forever(this));
    // Destroyed before any frame has run, so this second routine never reaches its first tick.
    DestroyImmediate(&host->gameObject());
    tw.Step(2);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(tw.world().routines().count(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopItsRoutines) {
    host->StartRoutine([](RoutineTest* t) -> Routine {
        co_await Wait{0.1f};
        t->Note("done");
    }(this));
    // Disabling the component is weaker than deactivating its object, which does end the routines.
    host->SetEnabled(false);
    tw.RunSeconds(0.2f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    LogCapture capture;
    host->gameObject().SetActive(false);
    const RoutineId id = host->StartRoutine(Delay([this] { Note("ran"); }, 0.0f));
    // Id 0 means that no routine was started.
    EXPECT_EQ(id, 0u);
    tw.Step(3);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(capture.Contains("inactive object 'Host'")) << capture.Joined();
}

TEST_F(RoutineTest, DelayRunsItsActionOnceAndStopRoutineCancels) {
    host->StartRoutine(Delay([this] { Note("a"); }, 0.5f));
    // It has the same delay as "a", so without the stop both would be in the log by the end.
    const RoutineId cancelled = host->StartRoutine(Delay([this] { Note("b"); }, 0.5f));
    host->StartRoutine(Delay(nullptr, 0.1f));  // an unset action is fine
    host->StopRoutine(cancelled);
    tw.RunSeconds(1.0f);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].first, "a");
}

TEST_F(RoutineTest, RealtimeWaitsIgnoreTimeScale) {
    Time::SetTimeScale(0.0f);
    host->StartRoutine([](RoutineTest* t) -> Routine {
        co_await WaitRealtime{0.5f};
        t->Note("real");
    }(this));
    host->StartRoutine([](RoutineTest* t) -> Routine {
        co_await Wait{0.5f};
        t->Note("scaled");
    }(this));
    // 60 frames are 1 s of unscaled time, twice what the realtime wait needs, while scaled time
    // stands still at scale 0.
    tw.Step(60);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].first, "real");
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    LogCapture capture;
    host->StartRoutine([]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("bad step");
    }());
    // Due after about 6 frames, well after the throw in the first one, so it shows that the host's
    // other routines live on.
    host->StartRoutine(Delay([this] { Note("other"); }, 0.1f));
    tw.Step(10);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(capture.Contains("bad step")) << capture.Joined();
}

}  // namespace
}  // namespace engine::testing
