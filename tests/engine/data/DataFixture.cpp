// Shared fixture of the data tests.
#include "tests/engine/data/DataFixture.h"

#include <fstream>
#include <random>

namespace engine::testing {

void RegisterDataTestTypes() {
    RegisterEnum<Kind>("Kind", {{"Good", 0}, {"Bad", 1}});
    RegisterStruct<Entry>("Entry");
    RegisterComponent<Door>("Door");
}

DataTest::DataTest() {
    RegisterDataTestTypes();
    root = std::filesystem::temp_directory_path() / ("data-test-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "resources");
    WriteFile("build.json", R"({"scenes": ["Main", "Other"], "layers": {"8": "Ground"}, "tags": ["Player"]})");
    std::string error;
    EXPECT_TRUE(LoadProject(tw.world(), root, error)) << error;
}

DataTest::~DataTest() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

void DataTest::WriteFile(const std::string& relative, const std::string& text) {
    const auto path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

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
