// One frame runs its phases in a fixed order, and engine modules run their hooks by slot, not in
// the order they happened to be made.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {
namespace {

template <ModuleSlot S>
class JournalModule final : public WorldModule {
public:
    static constexpr ModuleSlot kSlot = S;
    explicit JournalModule(World& world) : WorldModule(world) {}

    Journal* journal = nullptr;

    void FrameBegin() override { Note("FrameBegin"); }
    void FixedStep(float) override { Note("FixedStep"); }
    void AdvanceTweens(float, float) override { Note("AdvanceTweens"); }
    void Render() override { Note("Render"); }
    void FrameEnd() override { Note("FrameEnd"); }

private:
    void Note(const char* hook) {
        if (journal) journal->push_back(std::string(hook) + "@" + std::to_string(static_cast<int>(S)));
    }
};

// Notes when its routines resume: one waiting a frame, one waiting for the end of the frame.
class RoutineNotes final : public Component {
public:
    Journal* journal = nullptr;
    void Start() override {
        StartRoutine(EveryFrame());
        StartRoutine(EveryEndOfFrame());
    }

private:
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            journal->push_back("routine");
        }
    }
    Routine EveryEndOfFrame() {
        for (;;) {
            co_await EndOfFrame{};
            journal->push_back("end-of-frame routine");
        }
    }
};

// Makes a module of an earlier slot in the middle of the first phase.
class Maker final : public WorldModule {
public:
    explicit Maker(World& w) : WorldModule(w) {}
    Journal* journal = nullptr;
    void FrameBegin() override {
        // It must neither run in this phase nor shift this one.
        world().Module<JournalModule<ModuleSlot::Platform>>().journal = journal;
        journal->push_back("Maker");
    }
};

template <ModuleSlot S>
void AddJournalModule(World& world, Journal& journal) {
    world.Module<JournalModule<S>>().journal = &journal;
}

TEST(FrameOrder, OneFrameRunsItsPhasesInOrderAndModulesBySlot) {
    // A fixed step as long as the frame, so that the frame holds exactly one.
    TestWorld tw(1, 0.02f);
    Journal journal;
    // Made last slot first: the frame must not follow creation order.
    AddJournalModule<ModuleSlot::Game>(tw.world(), journal);
    AddJournalModule<ModuleSlot::Input>(tw.world(), journal);
    AddJournalModule<ModuleSlot::Script>(tw.world(), journal);
    AddJournalModule<ModuleSlot::Platform>(tw.world(), journal);

    GameObject* object = tw.Create("Thing");
    AddRecorder(*object, journal)->recordFrames = true;
    object->AddComponent<RoutineNotes>()->journal = &journal;
    tw.Step();  // Start, and the routines begin waiting
    journal.clear();
    tw.Step();

    const Journal expected = {
        "FrameBegin@100", "FrameBegin@300", "FrameBegin@400", "FrameBegin@900",
        "Thing.FixedUpdate",
        "FixedStep@100", "FixedStep@300", "FixedStep@400", "FixedStep@900",
        "Thing.Update",
        "routine",
        "AdvanceTweens@100", "AdvanceTweens@300", "AdvanceTweens@400", "AdvanceTweens@900",
        "Thing.LateUpdate",
        "Render@100", "Render@300", "Render@400", "Render@900",
        "end-of-frame routine",
        "FrameEnd@100", "FrameEnd@300", "FrameEnd@400", "FrameEnd@900",
    };
    EXPECT_EQ(journal, expected);
}

TEST(FrameOrder, AModuleMadeDuringAPhaseJoinsFromTheNextPhase) {
    TestWorld tw(1, 0.02f);
    Journal journal;
    tw.world().Module<Maker>().journal = &journal;
    tw.Step();
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0], "Maker");
    EXPECT_EQ(journal[1], "FixedStep@100");
}

}  // namespace
}  // namespace engine::testing
