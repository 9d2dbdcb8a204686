// The frame's FixedUpdate, Update and LateUpdate passes visit the components that define those
// hooks, however the hook is declared, in creation order, also after many objects are destroyed.
#include <gtest/gtest.h>

#include <memory>

#include "tests/engine/core/Recorder.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {
namespace {

// Writes "<label> <hook>" for the frame hooks it defines.
class Noting : public Component {
public:
    // Stays null until the test sets it after the component is attached, so Note has to cope with
    // a hook that runs earlier.
    Journal* journal = nullptr;
    std::string label;

protected:
    void Note(const char* hook) const {
        if (journal) journal->push_back(label + " " + hook);
    }
};

class OnlyLate final : public Noting {
public:
    void LateUpdate() override { Note("LateUpdate"); }
};

// A private override is still called through the base class, but code that names the member from
// outside cannot reach it. Finding the hook must not depend on its access.
class PrivateUpdate final : public Noting {
private:
    void Update() override { Note("Update"); }
};

class BaseWithFixed : public Noting {
public:
    void FixedUpdate() override { Note("FixedUpdate"); }
};

// Declares nothing itself: its FixedUpdate comes from the class in between, so looking only at the
// members of the final class would miss it.
class InheritsFixed final : public BaseWithFixed {};

class NoFrameHooks final : public Noting {};

struct PassCase {
    const char* name;
    // Attaches the component under test and returns it as Noting, so that the test can set journal
    // and label without knowing the type.
    std::function<Noting*(GameObject&)> add;
    Journal oneFrame;
};

class FramePassTest : public ::testing::TestWithParam<PassCase> {};

TEST_P(FramePassTest, EveryDefinedHookRunsEachFrame) {
    const PassCase& c = GetParam();
    Journal journal;
    TestWorld tw(1, 0.02f);  // one fixed step a frame
    GameObject* o = tw.Create("A");
    Noting* n = c.add(*o);
    n->journal = &journal;
    n->label = "A";
    // The first frame gets start-up out of the way; only the second is compared.
    tw.Step();
    journal.clear();
    tw.Step();
    EXPECT_EQ(journal, c.oneFrame) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Declarations, FramePassTest, ::testing::Values(
    PassCase{"only LateUpdate", [](GameObject& o) { return o.AddComponent<OnlyLate>(); }, {"A LateUpdate"}},
    PassCase{"a private override", [](GameObject& o) { return o.AddComponent<PrivateUpdate>(); }, {"A Update"}},
    PassCase{"defined by a base class", [](GameObject& o) { return o.AddComponent<InheritsFixed>(); }, {"A FixedUpdate"}},
    PassCase{"none", [](GameObject& o) { return o.AddComponent<NoFrameHooks>(); }, {}},
    PassCase{"attached as made elsewhere", [](GameObject& o) {
        // The component is made outside the object and handed over. The downcast holds because the
        // object made here is an OnlyLate.
        return static_cast<Noting*>(o.AddComponent(std::make_unique<OnlyLate>()));
    }, {"A LateUpdate"}}));

TEST(FramePasses, KeepCreationOrderAcrossTypesAndHeavyDestroys) {
    Journal journal;
    TestWorld tw;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 40; ++i) {
        GameObject* o = tw.Create("O" + std::to_string(i));
        Recorder* r = AddRecorder(*o, journal);
        r->recordFrames = i % 3 == 0;
        // Every second object also carries a component without frame hooks, so the passes have to
        // keep their order among mixed types.
        if (i % 2) o->AddComponent<NoFrameHooks>();
        objects.push_back(o);
    }
    tw.Step();
    // Most go, which squeezes the lists; the survivors and a newcomer keep their order.
    for (int i = 0; i < 40; ++i)
        if (i % 9 != 0) Destroy(objects[static_cast<std::size_t>(i)]);
    // Destroy is deferred, so the 35 objects go during this step. Numbers 0, 9, 18, 27 and 36
    // remain.
    tw.Step();
    GameObject* late = tw.Create("Late");
    AddRecorder(*late, journal)->recordFrames = true;
    for (int i = 0; i < 40; i += 9) objects[static_cast<std::size_t>(i)]->GetComponent<Recorder>()->recordFrames = true;
    tw.Step();
    journal.clear();
    tw.Step();
    Journal updates;
    // The dot matters: "O0.FixedUpdate" and "O0.LateUpdate" also end in "Update", but not in
    // ".Update".
    for (const std::string& line : journal)
        if (line.ends_with(".Update")) updates.push_back(line);
    EXPECT_EQ(updates, (Journal{"O0.Update", "O9.Update", "O18.Update", "O27.Update", "O36.Update", "Late.Update"}));
}

}  // namespace
}  // namespace engine::testing
