// Shared fixture of the data tests.
#include "tests/engine/data/DataFixture.h"

namespace engine::testing {

// Sets up what the data tests share: the registered test types, a small project on disk loaded
// into the world, and a helper that builds objects from a JSON snippet.
void RegisterDataTestTypes() {
    RegisterEnum<Kind>("Kind", {{"Good", 0}, {"Bad", 1}});
    RegisterStruct<Entry>("Entry");
    RegisterComponent<Door>("Door");
}

DataTest::DataTest() {
    RegisterDataTestTypes();
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "resources");
    // Has to be on disk before LoadProject below is given the folder.
    WriteFile("build.json", R"({"scenes": ["Main", "Other"], "layers": {"8": "Ground"}, "tags": ["Player"]})");
    std::string error;
    EXPECT_TRUE(LoadProject(tw.world(), root.path(), error)) << error;
}

// Returns the root objects built in the active scene. Text that does not parse gives an empty list
// and the parse error; otherwise errors receives the reader's text, and the roots are returned
// even when it reports some.
std::vector<GameObject*> DataTest::Build(const std::string& json, std::string* errors) {
    std::string error;
    auto parsed = ParseJson(json, "snippet.json", error);
    if (!parsed) {
        if (errors) *errors = error;
        return {};
    }
    ObjectReader reader(tw.world(), "snippet.json");
    auto roots = reader.Build(*parsed, tw.world().scenes().activeScene());
    if (errors) *errors = reader.ErrorText();
    return roots;
}

}  // namespace engine::testing
