// The program from start to exit code: a good scene runs, a broken one is an error exit with its
// message, and the save file is where the data folder says.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqliteStore.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Runs the whole program in-process through RunApplication, with a temporary folder per test for
// both assets and data. The fixture writes a build list and three small scenes; Run adds a test's
// flags to the fixed ones and keeps the exit code, the stderr text and the number of scenes seen
// at start. Tests change files under the root before calling Run, as the program reads them during
// that call. Tally counts the clicks of the Menu scene's button.
struct Tally : Component {
    int count = 0;
    void Add() { ++count; }
    static void Reflect(TypeBuilder<Tally>& t) { t.Field("count", &Tally::count).Method("Add", &Tally::Add); }
};

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() {
        Write("assets/build.json", R"({"scenes": ["Good", "Broken", "Menu"]})");
        // The onClick entry names Game, Tally and Add as text, so this scene depends on Run's
        // setup registering Tally.
        Write("assets/scenes/Menu.json", R"({"objects": [
          {"name": "UI", "components": [{"type": "Canvas"}], "children": [
            {"name": "Play", "components": [
              {"type": "RectNode", "anchoredPosition": [0, -600], "sizeDelta": [400, 160]},
              {"type": "Image"},
              {"type": "Button", "onClick": [{"target": "Game", "component": "Tally", "method": "Add"}]}]}]},
          {"name": "Game", "components": [{"type": "Tally"}]}]})");
        Write("assets/scenes/Good.json", R"({"objects": [{"name": "Thing"}]})");
        Write("assets/scenes/Broken.json", R"({"objects": [{"name": "Thing", "components": [{"type": "Nope"}]}]})");
    }
    void Write(const std::string& relative, const std::string& text) { root.Write(relative, text); }

    int Run(std::vector<std::string> args) {
        std::vector<std::string> all = {"game", "--headless", "--assets", (root / "assets").string(), "--data-dir",
                                        (root / "data").string()};
        all.insert(all.end(), args.begin(), args.end());
        // argv holds pointers into the strings of all, so all must have its final size before this
        // loop and outlive RunApplication.
        std::vector<const char*> argv;
        for (auto& a : all) argv.push_back(a.c_str());
        AppSetup setup;
        setup.registerTypes = [] { RegisterComponent<Tally>("Tally"); };
        setup.onStart = [this](World& w) {
            w.Module<Platform>().store().SetInt("Started", 1);
            startedScenes = w.scenes().buildList().size();
        };
        ::testing::internal::CaptureStderr();
        const int code = RunApplication(static_cast<int>(argv.size()), argv.data(), setup);
        stderrText = ::testing::internal::GetCapturedStderr();
        return code;
    }

    testing::TempFolder root;
    std::string stderrText;
    std::size_t startedScenes = 0;
};

TEST_F(ApplicationTest, RunsTheFirstSceneForTheGivenFramesAndSavesInTheDataFolder) {
    EXPECT_EQ(Run({"--frames", "30"}), 0) << stderrText;
    EXPECT_EQ(startedScenes, 3u);
    // Opening a second store on the folder after the run has ended shows that the value reached
    // the disk.
    auto store = SqliteStore::Open(root / "data");
    EXPECT_EQ(store->GetInt("Started"), 1) << "written through the save file in --data-dir";
}

TEST_F(ApplicationTest, ABrokenSceneIsAnErrorExitNamingFileObjectAndField) {
    EXPECT_EQ(Run({"--scene", "Broken", "--frames", "30"}), 1);
    EXPECT_NE(stderrText.find("Broken.json: object 'Thing': field 'components[0]': unknown component type 'Nope'"),
              std::string::npos)
        << stderrText;
}

TEST_F(ApplicationTest, ASceneOutsideTheBuildListIsRefused) {
    // The build list has three entries, indices 0 to 2, so 7 fits neither an index nor a name. The
    // exit code is 2, against 1 for a scene that fails to load.
    EXPECT_EQ(Run({"--scene", "7"}), 2);
    EXPECT_NE(stderrText.find("scene '7' is neither in the build list nor a developer scene"), std::string::npos) << stderrText;
}

TEST_F(ApplicationTest, ASceneThatIsAFolderSaysSo) {
    // The file has to go first, because a folder cannot be created where a file of that name
    // stands.
    std::filesystem::remove(root / "assets" / "scenes" / "Good.json");
    std::filesystem::create_directories(root / "assets" / "scenes" / "Good.json");
    EXPECT_EQ(Run({"--scene", "Good", "--frames", "3"}), 1);
    EXPECT_NE(stderrText.find("Good.json: is a folder, not a file"), std::string::npos) << stderrText;
}

TEST_F(ApplicationTest, AMissingBuildFileIsAnError) {
    std::filesystem::remove(root / "assets" / "build.json");
    EXPECT_EQ(Run({"--frames", "1"}), 1);
    EXPECT_NE(stderrText.find("build.json: no such file"), std::string::npos) << stderrText;
}

TEST_F(ApplicationTest, AScriptClicksAButtonThroughThePointerAndChecksWhatItDid) {
    // The bare and the quoted form name the same button, so the count goes from 0 to 2. The two
    // frames of waiting let the last click be handled before the check.
    Write("tap.script", "expect Game Tally.count == 0\nclick UI/Play\nclick \"UI/Play\"\nwait 2 frames\n"
                        "expect Game Tally.count == 2\n");
    EXPECT_EQ(Run({"--scene", "Menu", "--script", (root / "tap.script").string()}), 0) << stderrText;

    // A press that misses the button clicks nothing.
    Write("miss.script", "tap 10 10\nwait 2 frames\nexpect Game Tally.count == 1\n");
    // This Run loads the scene again, so the count starts from 0 and not from the 2 of the first
    // script; the failed expect becomes exit code 1.
    EXPECT_EQ(Run({"--scene", "Menu", "--script", (root / "miss.script").string()}), 1);
    EXPECT_NE(stderrText.find("miss.script:3: expected Game Tally.count == 1, but it is 0"), std::string::npos)
        << stderrText;
}

TEST_F(ApplicationTest, ABadScriptLineStopsTheProgramBeforeItRunsNamingTheLine) {
    Write("bad.script", "wait 1\nclick\n");
    EXPECT_EQ(Run({"--scene", "Menu", "--script", (root / "bad.script").string()}), 2);
    EXPECT_NE(stderrText.find("bad.script:2: click takes 1 argument"), std::string::npos) << stderrText;
    EXPECT_FALSE(std::filesystem::exists(root / "data" / "save.db")) << "nothing ran";
}

}  // namespace
}  // namespace engine
