// The primary pointer as game code reads it, per frame and per fixed step.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

/// What Input said during one frame, in Update and across the frame's fixed steps.
struct FrameReading {
    // The flags are read in Update, once a frame. With no input they all stay false, so a quiet
    // frame differs from a blank record by its fixed step count alone.
    bool down = false, up = false, held = false;
    // Counters rather than flags, so a press reported in both fixed steps of one frame would show
    // as 2 instead of hiding behind a true.
    int fixedSteps = 0, fixedDowns = 0, fixedUps = 0;
    // The value -1 marks a frame without a fixed step; FixedUpdate overwrites it with the pointer
    // position.
    glm::vec2 fixedPosition{-1.0f};
    // The comparison covers fixedPosition as well, so a test that doesn't care about the position
    // has to level it first.
    friend bool operator==(const FrameReading&, const FrameReading&) = default;
};

// GoogleTest prints records through this when a comparison fails. The position is left out of the
// text.
std::ostream& operator<<(std::ostream& out, const FrameReading& r) {
    return out << "{down " << r.down << ", up " << r.up << ", held " << r.held << ", fixed steps " << r.fixedSteps
               << ", fixed downs " << r.fixedDowns << ", fixed ups " << r.fixedUps << "}";
}

// Collects one record per frame. It relies on a frame's fixed steps running before its Update:
// they add to the last record, then Update completes that record and opens the next.
class InputProbe : public Component {
public:
    // Starts with one blank record, since FixedUpdate and Update both write to back(). After n
    // frames it holds n + 1 records, the last still blank.
    std::vector<FrameReading> frames{1};

    void FixedUpdate() override {
        FrameReading& r = frames.back();
        ++r.fixedSteps;
        r.fixedDowns += Input::GetMouseButtonDown(0);
        r.fixedUps += Input::GetMouseButtonUp(0);
        r.fixedPosition = Input::mousePosition();
    }
    void Update() override {
        FrameReading& r = frames.back();
        r.down = Input::GetMouseButtonDown(0);
        r.up = Input::GetMouseButtonUp(0);
        r.held = Input::GetMouseButton(0);
        // Closes this frame's record; fixed steps from here on count towards the next frame.
        frames.emplace_back();
    }
};

struct FixedCase {
    const char* what;
    // The expected step counts go with a fixed step of 0.02 s: 0.04 gives two steps a frame, 0.01
    // gives one in the second of three frames.
    float frameSeconds;
    bool releaseAtOnce;              // press and release in the same frame, or release a frame later
    std::vector<FrameReading> expected;  // fixedPosition ignored
};

class InputFacadeTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(InputFacadeTest, PressAndReleaseAreSeenOncePerFrameAndOncePerFixedStep) {
    const FixedCase& c = GetParam();
    TestWorld tw(1, c.frameSeconds);
    auto* probe = tw.Create("Probe")->AddComponent<InputProbe>();
    Input::Inject(PointerEvent::Down({300, 400}));
    if (c.releaseAtOnce) Input::Inject(PointerEvent::Up({300, 400}));
    tw.Step();
    // Queued after the first frame has run, so the release belongs to the second.
    if (!c.releaseAtOnce) Input::Inject(PointerEvent::Up({300, 400}));
    tw.Step(2);
    // Three frames leave four records; the last is the blank one opened by the third Update and
    // would break the comparison.
    probe->frames.pop_back();
    for (auto& f : probe->frames) f.fixedPosition = glm::vec2(-1.0f);
    EXPECT_EQ(probe->frames, c.expected) << c.what;
}

// Each expected record reads down, up, held, fixed steps, fixed downs, fixed ups. In the last case
// the first frame has no fixed step, so its Update sees the tap but the fixed side doesn't; the
// second frame reports it to its fixed step as 1 and 1, while its Update no longer sees it.
INSTANTIATE_TEST_SUITE_P(
    Frames, InputFacadeTest,
    ::testing::Values(
        FixedCase{"one fixed step a frame, tap within a frame", 0.02f, true,
                  {{true, true, false, 1, 1, 1}, {false, false, false, 1, 0, 0}, {false, false, false, 1, 0, 0}}},
        FixedCase{"one fixed step a frame, held for a frame", 0.02f, false,
                  {{true, false, true, 1, 1, 0}, {false, true, false, 1, 0, 1}, {false, false, false, 1, 0, 0}}},
        FixedCase{"two fixed steps a frame: only the first sees the tap", 0.04f, true,
                  {{true, true, false, 2, 1, 1}, {false, false, false, 2, 0, 0}, {false, false, false, 2, 0, 0}}},
        FixedCase{"a frame without a fixed step hands the tap to the next one", 0.01f, true,
                  {{true, true, false, 0, 0, 0}, {false, false, false, 1, 1, 1}, {false, false, false, 0, 0, 0}}}),
    CaseName());

TEST(InputTest, PositionIsInScreenPixelsAndReadableInFixedUpdate) {
    TestWorld tw(1, 0.02f);
    auto* probe = tw.Create("Probe")->AddComponent<InputProbe>();
    EXPECT_EQ(Input::mousePosition(), glm::vec2(0.0f));
    Input::Inject(PointerEvent::Move({12.5f, 1900}));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(0.0f)) << "queued events wait for the frame";
    tw.Step();
    EXPECT_EQ(Input::mousePosition(), glm::vec2(12.5f, 1900));
    EXPECT_EQ(Input::mousePosition3(), glm::vec3(12.5f, 1900, 0));
    // The move is applied before the fixed steps of the same frame, so the very first one already
    // reads it.
    EXPECT_EQ(probe->frames[0].fixedPosition, glm::vec2(12.5f, 1900));
    EXPECT_FALSE(Input::GetMouseButton(0)) << "moving is not pressing";
}

// The last argument of Down and Up is the pointer id. Leaving it out means pointer 0, the primary
// one that the mouse calls report.
TEST(InputTest, TouchCountFollowsHeldPointersAndOnlyThePrimaryIsTheMouse) {
    TestWorld tw;
    Input::Inject(PointerEvent::Down({10, 10}, 1));
    tw.Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "a second finger is not the primary pointer";
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(0.0f));
    Input::Inject(PointerEvent::Down({20, 20}));
    tw.Step();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1)) << "there is no other mouse button";
    Input::Inject(PointerEvent::Up({10, 10}, 1));
    Input::Inject(PointerEvent::Up({20, 20}));
    tw.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputTest, UnpairedEventsDoNotConfuseTheState) {
    TestWorld tw;
    Input::Inject(PointerEvent::Up({5, 5}));  // a release without a press
    tw.Step();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Input::Inject(PointerEvent::Down({5, 5}));
    Input::Inject(PointerEvent::Down({6, 6}));  // a lost release
    tw.Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The second press of the same pointer replaces the first instead of adding to the count, so
    // one release is enough to get back to zero.
    EXPECT_EQ(Input::touchCount(), 1);
    Input::Inject(PointerEvent::Up({6, 6}));
    tw.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputTest, EachWorldHasItsOwnPointer) {
    TestWorld a;
    a.world().Module<UiInput>().Inject(PointerEvent::Down({1, 1}));
    a.Step();
    // Input reads whichever world is current, and constructing a world makes it current. That is
    // why the press in the first world is not visible here until MakeCurrent switches back.
    TestWorld b;  // current now
    b.Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
    a.world().MakeCurrent();
    EXPECT_TRUE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace engine::testing
