// Loading templates by path: the cache, asynchronous requests and paths that load nothing.
#include <gtest/gtest.h>

#include "tests/engine/data/DataFixture.h"

namespace engine::testing {
namespace {

class ResourcesTest : public DataTest {
protected:
    // The module belongs to the test's own world, so every call within a test works on the same
    // cache.
    Resources& resources() { return tw.world().Module<Resources>(); }
};

TEST_F(ResourcesTest, LoadsOnceAndCaches) {
    WriteFile("resources/Tracks/Level1.json", R"({"object": {"name": "Track", "children": [{"name": "Piece"}]}})");
    GameObject* a = resources().Load("Tracks/Level1");
    ASSERT_NE(a, nullptr);
    // Comparing the pointers shows that the second call returned the cached object instead of
    // building another.
    EXPECT_EQ(resources().Load("Tracks/Level1"), a);
    EXPECT_EQ(a->scene(), &tw.world().scenes().templateScene());
    // No loaded data names this template, so nothing keeps it and the cache empties. The old
    // pointer is not used again after this point.
    resources().UnloadUnused();
    EXPECT_EQ(resources().cachedCount(), 0u);
    EXPECT_NE(resources().Load("Tracks/Level1"), nullptr) << "loads again after unloading";
}

// The file is rewritten while its template is still cached, so the new name can only come from
// reading it again after Unload. Level2 is loaded first and its pointer kept, to show that its
// entry was neither dropped nor rebuilt.
TEST_F(ResourcesTest, UnloadingOnePathReadsItAgainAndLeavesTheRest) {
    WriteFile("resources/Tracks/Level1.json", R"({"object": {"name": "Track"}})");
    WriteFile("resources/Tracks/Level2.json", R"({"object": {"name": "Other"}})");
    GameObject* other = resources().Load("Tracks/Level2");
    ASSERT_NE(resources().Load("Tracks/Level1"), nullptr);
    WriteFile("resources/Tracks/Level1.json", R"({"object": {"name": "Changed"}})");
    resources().Unload("Tracks/Level1");
    ASSERT_NE(resources().Load("Tracks/Level1"), nullptr);
    EXPECT_EQ(resources().Load("Tracks/Level1")->name(), "Changed");
    EXPECT_EQ(resources().Load("Tracks/Level2"), other) << "the other stays cached";

    testing::LogCapture quiet;
    EXPECT_EQ(resources().Load("Tracks/Missing"), nullptr);
    WriteFile("resources/Tracks/Missing.json", R"({"object": {"name": "Here now"}})");
    // A failure is remembered too, which is why LoadsNothingTest can expect a single report for
    // repeated loads. Unload clears that memory, so the file written in the meantime is found.
    resources().Unload("Tracks/Missing");
    EXPECT_NE(resources().Load("Tracks/Missing"), nullptr) << "a failed path is tried again too";
}

TEST_F(ResourcesTest, ATextSourceServesTemplatesInsteadOfTheirFiles) {
    std::vector<std::string> asked;
    // The source receives the file the path would have led to and returns its text. No such file
    // exists here, so a result proves that the disk was not needed.
    resources().SetTextSource([&](const std::filesystem::path& file, std::string&) -> std::optional<std::string> {
        asked.push_back(file.filename().string());
        return R"({"object": {"name": "From memory"}})";
    });
    GameObject* t = resources().Load("Nowhere/On/Disk");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name(), "From memory");
    // Only the file name is compared, which keeps the test independent of the project folder. The
    // list also shows that one load asks the source exactly once.
    EXPECT_EQ(asked, std::vector<std::string>{"Disk.json"});
}

// A scene holds only a weak reference to a template it names; a memory reclaim at the start of a
// run used to drop it, and everything copied from it later (effects, say) came out as nothing.
TEST_F(ResourcesTest, TemplatesThatDataNamesSurviveUnloadingAndTheRestGo) {
    WriteFile("resources/Effects/Hearts.json", R"({"object": {"name": "Hearts"}})");
    WriteFile("resources/Tracks/Level1.json", R"({"object": {"name": "Track"}})");
    // The "@" makes the reference name a template by its resource path, where a plain path would
    // look for an object in the scene.
    WriteFile("scenes/Main.json", R"({"objects": [{"name": "Pool", "components": [{"type": "Door", "frame": "@Effects/Hearts"}]}]})");
    tw.world().scenes().LoadScene("Main");
    tw.Step();
    Door* pool = GameObject::Find("Pool")->GetComponent<Door>();
    ASSERT_NE(pool->frame.get(), nullptr);
    // Two templates are now cached, one named by the scene and one loaded only by code, so the
    // unloading below has one to keep and one to drop.
    ASSERT_NE(resources().Load("Tracks/Level1"), nullptr);

    resources().UnloadUnused();
    EXPECT_EQ(resources().cachedCount(), 1u) << "the track loaded by code goes";
    ASSERT_NE(pool->frame.get(), nullptr) << "the template the scene names stays";
    EXPECT_EQ(pool->frame->name(), "Hearts");
    // Getting the same pointer back shows that the cache entry itself survived. A fresh load would
    // leave the scene's reference and the cache on different objects.
    EXPECT_EQ(resources().Load("Effects/Hearts"), pool->frame.get());
}

TEST_F(ResourcesTest, AsyncRequestsFinishOnALaterFrame) {
    WriteFile("resources/Tracks/Level2.json", R"({"object": {"name": "Track2"}})");
    tw.Step();
    auto request = resources().LoadAsync("Tracks/Level2");
    std::string seen;
    // Subscribing after the request was made is early enough, because completion waits for the
    // next Step. The handler writes into a local, so that local must outlive the Step below.
    request->completed.Subscribe([&](ResourceRequest& r) { seen = r.asset() ? r.asset()->name() : "nothing"; });
    EXPECT_FALSE(request->isDone());
    tw.Step();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(seen, "Track2");
}

// A path that must load nothing, with the text its report must contain. When "file" is null
// nothing is written and "content" is not read.
struct NothingCase {
    const char* path;
    const char* file;     // written under resources/ when set
    const char* content;
    const char* message;
};

class LoadsNothingTest : public ResourcesTest, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(LoadsNothingTest, ReportsOnceAndReturnsNull) {
    const NothingCase& c = GetParam();
    if (c.file) WriteFile(std::string("resources/") + c.file, c.content);
    LogCapture log;
    EXPECT_EQ(resources().Load(c.path), nullptr);
    EXPECT_EQ(resources().Load(c.path), nullptr);
    EXPECT_TRUE(log.Contains(c.message)) << log.Joined();
    EXPECT_LE(log.messages().size(), 2u) << "reported once, not at every request:\n" << log.Joined();
    // An asynchronous request for a failed path still finishes, with a null asset, so code waiting
    // for it is not left hanging.
    auto request = resources().LoadAsync(c.path);
    tw.Step();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->asset(), nullptr);
}

// Two paths are refused for their form and one because its file does not exist. The others have a
// file whose content fails: cut off, without the "object" key, with an unknown component, or with
// a child that copies the very template being loaded, which would otherwise never end.
INSTANTIATE_TEST_SUITE_P(
    Paths, LoadsNothingTest,
    ::testing::Values(NothingCase{"Tracks/Missing", nullptr, nullptr, "no such file"},
                      NothingCase{"../build", nullptr, nullptr, "may not contain '.' or '..'"},
                      NothingCase{"/etc/passwd", nullptr, nullptr, "must be relative"},
                      NothingCase{"Broken", "Broken.json", "{\"object\": ", "malformed JSON"},
                      NothingCase{"Shapeless", "Shapeless.json", "[1, 2]", "holds one \"object\""},
                      NothingCase{"Bad", "Bad.json", R"({"object": {"components": [{"type": "Nope"}]}})",
                                  "unknown component type 'Nope'"},
                      NothingCase{"Loop", "Loop.json", R"({"object": {"name": "L", "children": [{"template": "Loop"}]}})",
                                  "contains a copy of itself"}));

// A broken scene stops the world with a fatal error, where a broken template only yields null. The
// first scene is loaded so that there is something running to survive the failed change.
TEST_F(ResourcesTest, ScenesLoadFromFilesAndBrokenOnesAreFatal) {
    WriteFile("scenes/Main.json", R"({"objects": [{"name": "Camera", "components": [{"type": "Door"}]}]})");
    WriteFile("scenes/Other.json", R"({"objects": [{"name": "X", "components": [{"type": "Door", "speed": true}]}]})");
    tw.world().scenes().LoadScene("Main");
    tw.Step();
    EXPECT_NE(GameObject::Find("Camera"), nullptr);

    LogCapture log;
    tw.world().scenes().LoadScene("Other");
    tw.Step();
    // This has to be an assertion, because the next line reads through the optional.
    ASSERT_TRUE(tw.world().fatalError().has_value());
    EXPECT_NE(tw.world().fatalError()->find("Other.json: object 'X': field 'Door.speed': expected a number"),
              std::string::npos)
        << *tw.world().fatalError();
    EXPECT_NE(GameObject::Find("Camera"), nullptr) << "the running scene stays";
}

// The same build.json is overwritten for each case, but each gets a new world, so settings from
// one failed load cannot affect the next. The third case shows the layer limit: 40 lies beyond 31.
// An empty scene name gets the same message as a value that is not a list.
TEST(Project, BuildSettingsErrorsNameTheProblem) {
    const TempFolder root;
    const std::pair<const char*, const char*> cases[] = {
        {R"({"scene": []})", "needs a \"scenes\" array"},
        {R"({"scenes": ["A", 3]})", "every entry must be a scene name"},
        {R"({"scenes": ["A"], "layers": {"40": "Far"}})", "layers are numbered 0..31"},
        {R"({"scenes": ["A"], "developerScenes": "Demo"})", "'developerScenes': expected an array of scene names"},
        {R"({"scenes": ["A"], "developerScenes": ["Demo", ""]})", "'developerScenes': expected an array of scene names"},
        {R"({"scenes": )", "malformed JSON"},
    };
    for (const auto& [text, message] : cases) {
        root.Write("build.json", text);
        TestWorld tw;
        std::string error;
        EXPECT_FALSE(LoadProject(tw.world(), root.path(), error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << text << " -> " << error;
    }
}

}  // namespace
}  // namespace engine::testing
