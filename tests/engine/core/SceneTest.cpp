// Build list, loading (synchronous and asynchronous), the scene-changed notice and failures.
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace engine::testing {
namespace {

// Loads small made-up scenes through the world's scene manager and checks when a load finishes,
// which objects live on and how a failure is reported. SetUp gives the manager a build list and a
// source; the source turns a scene name into a builder, and the builder fills the new scene with
// one root object. Loads are only requested by the call, so the tests step the world before they
// look at the active scene. A name that cannot be resolved is the exception: it fails at once.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenes().SetBuildList({"Splash", "Level", "Idle Part"});
        scenes().SetSource([this](const std::string& name, std::string& error) -> std::optional<SceneBuilder> {
            prepared.push_back(name);
            // The flag is read when the source is called, so a test must set it before it asks for
            // the load. An empty optional together with the error text reports the failure.
            if (name == "Idle Part" && brokenIdle) {
                error = "broken on purpose";
                return std::nullopt;
            }
            // The name is captured by value because the builder outlives this call, and the
            // reference it came from may not.
            return SceneBuilder([name](Scene& scene, std::string&) {
                tw_world()->CreateObject(name + " root", &scene);
                return true;
            });
        });
    }
    // Static, so that the builder can reach the world without capturing the fixture.
    static World* tw_world() { return &World::Current(); }
    SceneManager& scenes() { return tw.world().scenes(); }

    TestWorld tw;
    std::vector<std::string> prepared;
    bool brokenIdle = false;
};

TEST_F(SceneTest, ResolvesNamesAndIndices) {
    // A string of digits is taken as a build index counted from 0, so "1" is the second entry.
    // With three entries, "7" and "-1" are out of range and give an empty name.
    EXPECT_EQ(scenes().ResolveName("1"), "Level");
    EXPECT_EQ(scenes().ResolveName("Idle Part"), "Idle Part");
    EXPECT_EQ(scenes().ResolveName("7"), "");
    EXPECT_EQ(scenes().ResolveName("-1"), "");
    EXPECT_EQ(scenes().ResolveName("Nowhere"), "");
    EXPECT_EQ(scenes().BuildIndexOf("Idle Part"), 2);
}

TEST_F(SceneTest, DeveloperScenesLoadByNameOnlyAndHaveNoBuildIndex) {
    scenes().SetDeveloperScenes({"Demo"});
    EXPECT_EQ(scenes().ResolveName("Demo"), "Demo");
    EXPECT_EQ(scenes().BuildIndexOf("Demo"), -1);
    // Index 3 is the first one past the build list, where a developer scene would turn up if it
    // were simply appended.
    EXPECT_EQ(scenes().ResolveName("3"), "") << "no index reaches it";
    scenes().LoadScene("Demo");
    tw.Step();
    EXPECT_EQ(scenes().activeScene().name(), "Demo");
    EXPECT_EQ(scenes().activeScene().buildIndex(), -1);

    auto op = scenes().LoadScene("Nowhere");
    EXPECT_TRUE(op->failed());
    EXPECT_NE(op->error().find("is not in the build list (3 scenes) nor a developer scene"), std::string::npos) << op->error();
}

TEST_F(SceneTest, LoadSceneFinishesAtTheEndOfTheFrame) {
    std::vector<std::string> changes;
    scenes().activeSceneChanged.Subscribe([&](Scene& from, Scene& to) { changes.push_back(from.name() + ">" + to.name()); });
    auto op = scenes().LoadScene(1);
    EXPECT_FALSE(op->isDone());
    tw.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(scenes().activeScene().name(), "Level");
    EXPECT_EQ(scenes().activeScene().buildIndex(), 1);
    EXPECT_EQ(changes, (std::vector<std::string>{"Untitled>Level"}));
    // The one root is the object made by the builder, which shows that it ran, and ran once.
    ASSERT_EQ(scenes().activeScene().GetRootGameObjects().size(), 1u);
}

TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrameAndCanBeHeld) {
    auto op = scenes().LoadSceneAsync("Idle Part");
    // Set before the first step, or the load could activate before it is held.
    op->allowSceneActivation = false;
    int completions = 0;
    op->completed.Subscribe([&](AsyncOperation&) { ++completions; });
    tw.Step();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    tw.Step(3);
    EXPECT_FALSE(op->isDone()) << "held at 0.9 until activation is allowed";
    op->allowSceneActivation = true;
    tw.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(scenes().activeScene().name(), "Idle Part");

    // This load is not held, yet it takes two steps: the first only brings it to the end of the
    // frame that asked, the second completes it.
    auto next = scenes().LoadSceneAsync(0);
    tw.Step();
    EXPECT_FALSE(next->isDone()) << "never in the frame that asked";
    tw.Step();
    EXPECT_TRUE(next->isDone());
}

TEST_F(SceneTest, PersistentObjectsSurviveLoads) {
    GameObject* keeper = tw.Create("Keeper");
    GameObject* child = tw.Create("Child");
    child->transform().SetParent(&keeper->transform());
    DontDestroyOnLoad(child);  // moves the whole root, with a warning
    Ref<GameObject> ref(keeper);
    // Two loads in a row, so the keeper has to outlive a scene that was itself loaded, not just
    // the starting one.
    scenes().LoadScene("Level");
    tw.Step();
    scenes().LoadScene("Splash");
    tw.Step();
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->scene(), &scenes().persistentScene());
    EXPECT_EQ(child->scene(), &scenes().persistentScene());
}

TEST_F(SceneTest, FailuresAreFatalAndLeaveTheCurrentSceneAlone) {
    scenes().LoadScene("Level");
    tw.Step();
    LogCapture log;
    brokenIdle = true;
    auto broken = scenes().LoadScene("Idle Part");
    // A scene that is in the build list but cannot be prepared is checked after a step, unlike the
    // unknown name below, whose operation has failed as soon as the call returns.
    tw.Step();
    EXPECT_TRUE(broken->failed());
    EXPECT_EQ(scenes().activeScene().name(), "Level");
    ASSERT_TRUE(tw.world().fatalError().has_value());
    EXPECT_NE(tw.world().fatalError()->find("broken on purpose"), std::string::npos);

    auto missing = scenes().LoadScene("Nowhere");
    EXPECT_TRUE(missing->failed());
    EXPECT_NE(missing->error().find("'Nowhere' is not in the build list"), std::string::npos) << missing->error();
}

TEST_F(SceneTest, NewObjectsGoToTheActiveScene) {
    scenes().LoadScene("Level");
    tw.Step();
    // Create is given no scene, so the object must land in the active one, here Level.
    GameObject* o = GameObject::Create("Fresh");
    EXPECT_EQ(o->scene(), &scenes().activeScene());
    EXPECT_EQ(GameObject::Find("Fresh"), o);
    o->SetActive(false);
    EXPECT_EQ(GameObject::Find("Fresh"), nullptr) << "Find sees active objects only";
}

}  // namespace
}  // namespace engine::testing
