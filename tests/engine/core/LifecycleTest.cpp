// Which hooks run, in which order, across activation, deactivation, destroy and scene change.
#include <gtest/gtest.h>

#include "tests/engine/core/Recorder.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {
namespace {

using Steps = std::function<void(TestWorld&, GameObject&, Journal&)>;

// Checks the hook order by journal. Each table case gets a fresh world with one active object "A",
// runs its steps on them, and has the journal compared entry by entry with the expected list.
// Recorder components write the hook entries, while the steps write their own entries starting
// with "--" to fix a hook before or after a certain call. The separate tests below cover what a
// single journal cannot show well: construction, scene change, objects made in mid-frame and
// exceptions.
struct LifecycleCase {
    const char* name;
    Steps steps;
    Journal expected;
};

class LifecycleTest : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTest, HooksRunInOrder) {
    const LifecycleCase& c = GetParam();
    Journal journal;  // outlives the world, whose teardown still writes to it
    TestWorld tw;
    // The object is active from the start, so a case that needs an inactive one turns it off
    // before adding the recorder.
    GameObject* object = tw.Create("A");
    c.steps(tw, *object, journal);
    EXPECT_EQ(journal, c.expected) << c.name;
}

const LifecycleCase kCases[] = {
    {"added to an active object: Awake and OnEnable at once, Start on the next frame",
     [](TestWorld& tw, GameObject& o, Journal& j) {
         AddRecorder(o, j);
         // This marker proves that Awake and OnEnable came from the add itself and only Start from
         // the frame.
         j.push_back("--frame");
         tw.Step();
     },
     {"A.Awake", "A.OnEnable", "--frame", "A.Start"}},
    {"added to an inactive object: nothing until it is activated",
     [](TestWorld& tw, GameObject& o, Journal& j) {
         o.SetActive(false);
         AddRecorder(o, j);
         // A whole frame passes without an entry, which shows that Awake waits for the activation
         // and not just for the next frame.
         tw.Step();
         j.push_back("--activate");
         o.SetActive(true);
         tw.Step();
     },
     {"--activate", "A.Awake", "A.OnEnable", "A.Start"}},
    {"deactivate and reactivate: Awake and Start only once",
     [](TestWorld& tw, GameObject& o, Journal& j) {
         AddRecorder(o, j);
         tw.Step();
         o.SetActive(false);
         // Going off and on within one frame still gives both hooks, and the step after it adds no
         // second Start.
         o.SetActive(true);
         tw.Step();
     },
     {"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable", "A.OnEnable"}},
    {"disabled component: awake but no OnEnable or Start until enabled",
     [](TestWorld& tw, GameObject& o, Journal& j) {
         // The outer construction keeps the component asleep until SetEnabled(false) has run.
         // AddRecorder opens and ends a construction of its own inside it, so constructions must
         // nest: if the inner end woke the component, OnEnable would be in the journal before
         // "--enable".
         o.world().BeginConstruction();
         Recorder* r = AddRecorder(o, j);
         r->SetEnabled(false);
         o.world().EndConstruction();
         tw.Step();
         j.push_back("--enable");
         r->SetEnabled(true);
         tw.Step();
     },
     {"A.Awake", "--enable", "A.OnEnable", "A.Start"}},
    {"deferred destroy: hooks at the end of the frame, not at the call",
     [](TestWorld& tw, GameObject& o, Journal& j) {
         AddRecorder(o, j);
         tw.Step();
         Destroy(&o);
         // Standing before OnDisable in the expected list, this entry shows that Destroy itself
         // ran no hook.
         j.push_back("--called");
         tw.Step();
     },
     {"A.Awake", "A.OnEnable", "A.Start", "--called", "A.OnDisable", "A.OnDestroy"}},
    {"immediate destroy: hooks inside the call",
     [](TestWorld& tw, GameObject& o, Journal& j) {
         AddRecorder(o, j);
         tw.Step();
         DestroyImmediate(&o);
         j.push_back("--called");
     },
     {"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable", "A.OnDestroy", "--called"}},
    {"destroying an inactive object: OnDestroy without OnDisable",
     [](TestWorld& tw, GameObject& o, Journal& j) {
         AddRecorder(o, j);
         tw.Step();
         // OnDisable is spent here, so the later destroy has only OnDestroy left to call.
         o.SetActive(false);
         j.push_back("--destroy");
         DestroyImmediate(&o);
     },
     {"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable", "--destroy", "A.OnDestroy"}},
    {"never-active object destroyed: no hooks at all",
     [](TestWorld&, GameObject& o, Journal& j) {
         // Turned off before the recorder is added, so Awake never runs, and a component that was
         // never awake gets no OnDestroy either.
         o.SetActive(false);
         AddRecorder(o, j);
         DestroyImmediate(&o);
     },
     {}},
    {"parent deactivation reaches children; children keep their own flag",
     [](TestWorld& tw, GameObject& o, Journal& j) {
         GameObject* child = tw.Create("B");
         child->transform().SetParent(&o.transform());
         AddRecorder(o, j);
         AddRecorder(*child, j);
         tw.Step();
         // Only the parent's own flag changes. The child keeps activeSelf true but is inactive in
         // the hierarchy, which is why it gets OnDisable now and OnEnable again when the parent
         // returns.
         o.SetActive(false);
         EXPECT_TRUE(child->activeSelf());
         EXPECT_FALSE(child->activeInHierarchy());
         o.SetActive(true);
     },
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "A.OnDisable", "B.OnDisable",
      "A.OnEnable", "B.OnEnable"}},
    {"frame order: FixedUpdate, Update, LateUpdate",
     [](TestWorld& tw, GameObject& o, Journal& j) {
         Recorder* r = AddRecorder(o, j);
         tw.Step();  // Start; the first frame's 1/60 s is not yet a whole fixed step
         r->recordFrames = true;
         // Drops Awake, OnEnable and Start. By the next frame 2/60 s have gathered, enough for one
         // fixed step but not for two, so FixedUpdate appears exactly once.
         j.clear();
         tw.Step();
     },
     {"A.FixedUpdate", "A.Update", "A.LateUpdate"}},
};

INSTANTIATE_TEST_SUITE_P(Hooks, LifecycleTest, ::testing::ValuesIn(kCases));

TEST(Lifecycle, ConstructionWakesObjectsAfterTheWholeTreeIsBuilt) {
    // Awake must see fields that were set after AddComponent, as loaders set them.
    struct ReadsPeer : Component {
        Ref<GameObject> peer;
        std::string seen;
        void Awake() override { seen = peer ? peer->name() : "none"; }
    };
    TestWorld tw;
    tw.world().BeginConstruction();
    GameObject* a = tw.Create("A");
    auto* reader = a->AddComponent<ReadsPeer>();
    GameObject* b = tw.Create("B");
    // Set after both the component and its peer exist; an Awake run inside AddComponent would have
    // stored "none" in seen.
    reader->peer = b;
    EXPECT_TRUE(reader->seen.empty()) << "Awake ran before construction ended";
    tw.world().EndConstruction();
    EXPECT_EQ(reader->seen, "B");
}

TEST(Lifecycle, SceneChangeDestroysTheOldSceneButNotPersistentObjects) {
    Journal journal;  // outlives the world: the kept object writes to it when the world ends
    TestWorld tw;
    tw.world().scenes().SetBuildList({"One", "Two"});
    // Every scene name gets a builder that adds nothing and succeeds, so the journal shows only
    // what the change does to the old objects.
    tw.world().scenes().SetSource([](const std::string&, std::string&) -> std::optional<SceneBuilder> {
        return SceneBuilder([](Scene&, std::string&) { return true; });
    });
    GameObject* plain = tw.Create("Plain");
    GameObject* kept = tw.Create("Kept");
    AddRecorder(*plain, journal);
    AddRecorder(*kept, journal);
    DontDestroyOnLoad(kept);
    tw.Step();
    // Forgets the start-up hooks, leaving only those that the scene change causes.
    journal.clear();
    tw.world().scenes().LoadScene("Two");
    tw.Step();
    EXPECT_EQ(journal, (Journal{"Plain.OnDisable", "Plain.OnDestroy"}));
    EXPECT_EQ(tw.world().scenes().activeScene().name(), "Two");
    EXPECT_TRUE(kept->activeInHierarchy());
}

TEST(Lifecycle, ComponentsMadeDuringUpdateStartOnTheNextFrame) {
    struct Spawner : Component {
        Journal* journal = nullptr;
        bool done = false;
        void Update() override {
            if (done) return;
            // Set before the spawn, so that later frames make no second object.
            done = true;
            GameObject* o = GameObject::Create("Late");
            Recorder* r = AddRecorder(*o, *journal);
            // Switched on while the frame is still running, so that an Update or LateUpdate
            // reaching the new object too early would show up in the journal.
            r->recordFrames = true;
        }
    };
    Journal journal;  // outlives the world, whose teardown still writes to it
    TestWorld tw;
    tw.Create("S")->AddComponent<Spawner>()->journal = &journal;
    tw.Step();
    EXPECT_EQ(journal, (Journal{"Late.Awake", "Late.OnEnable"})) << "no Update or LateUpdate before Start";
    journal.clear();
    tw.Step();
    ASSERT_FALSE(journal.empty());
    // Only the first entry is checked, because the frame hooks of the same step may follow Start.
    EXPECT_EQ(journal.front(), "Late.Start");
}

TEST(Lifecycle, AnExceptionInAHookIsReportedAndTheFrameGoesOn) {
    struct Throws : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    struct Counts : Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    TestWorld tw;
    LogCapture log;
    tw.Create("Bad")->AddComponent<Throws>();
    auto* counter = tw.Create("Good")->AddComponent<Counts>();
    tw.Step(2);
    // One update for each of the two frames: the throwing component cost the other one no call in
    // either.
    EXPECT_EQ(counter->updates, 2);
    EXPECT_TRUE(log.Contains("Update of 'Bad' threw: boom")) << log.Joined();
}

}  // namespace
}  // namespace engine::testing
