// The tools as program modes: the program hands a mode's flag to it, and the modes' command
// lines, exit codes and messages.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/Application.h"
#include "tests/tools/ToolFixture.h"
#include "tools/ToolModes.h"

namespace tools::testing {
namespace {

// Runs the program modes as a command line would and checks exit codes and messages.
// RunApplication is tested with a made-up mode; the check and track-map modes are called directly
// through ToolModesTest, which writes a new one-level project for each test. Its Check and Map
// helpers put the assets folder in front of the arguments and collect text in shared streams,
// which keep growing during a test until cleared. The cases here expect 0 for success, 1 for a
// fault in the project, level or output file, and 2 for a bad command line.
TEST(ProgramModes, AModeFlagAnywhereRunsThatModeWithEveryArgument) {
    std::vector<std::string> got;
    bool registeredFirst = false, registered = false;
    engine::AppSetup setup;
    setup.registerTypes = [&] { registered = true; };
    setup.modes.push_back({"--probe", "  --probe   a test mode\n", [&](const std::vector<std::string>& args, const engine::AppSetup& program) {
                               got = args;
                               EXPECT_EQ(&program, &setup);
                               // Copies the flag at the moment the mode runs, which proves that
                               // the types were registered before it and not just at some point.
                               registeredFirst = registered;
                               return 7;
                           }});
    const char* argv[] = {"game", "--headless", "--probe", "x"};
    // The mode's own 7 must come back as the exit code. The program name is dropped from the
    // arguments, but the mode's flag stays among them.
    EXPECT_EQ(engine::RunApplication(4, argv, setup), 7);
    EXPECT_EQ(got, (std::vector<std::string>{"--headless", "--probe", "x"}));
    EXPECT_TRUE(registeredFirst);

    ::testing::internal::CaptureStdout();
    const char* help[] = {"game", "--help"};
    EXPECT_EQ(engine::RunApplication(2, help, setup), 0);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("--probe   a test mode"), std::string::npos);
}

class ToolModesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The mode functions are called without RunApplication, so no setup registers the types
        // the scene names.
        RegisterTypes();
        WriteOneLevelProject(assets);
    }
    int Check(std::vector<std::string> args) {
        args.insert(args.begin(), {"--check", "--assets", assets.root().string()});
        return RunCheckMode(args, {}, out, err);
    }
    // Unlike Check, this does not add the mode's own flag, because some cases leave out its value
    // or place it last.
    int Map(std::vector<std::string> args) {
        args.insert(args.begin(), {"--assets", assets.root().string()});
        return RunTrackMapMode(args, out, err);
    }
    TempAssets assets;
    std::ostringstream out, err;
};

TEST_F(ToolModesTest, CheckPassesAGoodProjectAndListsTheProblemsOfABadOne) {
    EXPECT_EQ(Check({}), 0) << out.str() << err.str();
    EXPECT_NE(out.str().find("checked 1 scenes and 1 levels: no problems"), std::string::npos) << out.str();

    assets.Edit("scenes/Level.json", [](Json& j) { (*FindNamed(j["objects"], "GameManager"))["components"][0]["Levels"] = Json::array(); });
    // Clears the first report so that the next search sees the second one alone.
    out.str("");
    EXPECT_EQ(Check({}), 1);
    EXPECT_NE(out.str().find("assets/scenes/Level.json: GameManager: GameManager.Levels is empty"), std::string::npos) << out.str();

    EXPECT_EQ(Check({"--frobnicate"}), 2);
    EXPECT_NE(err.str().find("game --check: unknown flag '--frobnicate'"), std::string::npos) << err.str();
}

TEST_F(ToolModesTest, TrackMapOfALevelByItsSceneOrByItsTrack) {
    // Four spellings of one level: scene name or build-list position with a level number from 1,
    // and the track path with or without its extension.
    for (const char* level : {"Level:1", "0:1", "Tracks/T1", "Tracks/T1.json"}) {
        SCOPED_TRACE(level);
        const std::filesystem::path file = assets.root() / "map.png";
        // Removing the file first means its existence proves that this round wrote it.
        std::filesystem::remove(file);
        EXPECT_EQ(Map({"--track-map", level, "--out", file.string()}), 0) << err.str();
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_NE(out.str().find("track map of Level - level 1 - Tracks/T1 written to"), std::string::npos) << out.str();
    }
}

struct BadMapCase {
    const char* name;
    std::vector<std::string> args;
    int code;
    const char* message;
};
// GoogleTest finds this by overload and prints the case's name instead of its raw bytes.
void PrintTo(const BadMapCase& c, std::ostream* os) { *os << c.name; }

class BadTrackMaps : public ToolModesTest, public ::testing::WithParamInterface<BadMapCase> {};

TEST_P(BadTrackMaps, SayWhatIsWrong) {
    EXPECT_EQ(Map(GetParam().args), GetParam().code);
    EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
}

// The first three cases fail on the arguments, the others on the level or the output file. In
// no_level the flag comes last, so no value follows it. The names become part of the test names,
// so they must be unique and use just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTrackMaps,
    ::testing::Values(BadMapCase{"no_output", {"--track-map", "Level:1"}, 2, "--out FILE is needed"},
                      BadMapCase{"no_level", {"--out", "x.png", "--track-map"}, 2, "--track-map needs a value"},
                      BadMapCase{"bad_scale", {"--track-map", "Level:1", "--out", "x.png", "--scale", "0"}, 2,
                                 "--scale takes pixels per metre from 1 to 40, not '0'"},
                      BadMapCase{"level_zero", {"--track-map", "Level:0", "--out", "x.png"}, 1, "counts from 1"},
                      BadMapCase{"level_past_the_list", {"--track-map", "Level:2", "--out", "x.png"}, 1,
                                 "scene 'Level' has 1 levels, not 2"},
                      BadMapCase{"unknown_scene", {"--track-map", "Elsewhere:1", "--out", "x.png"}, 1,
                                 "scene 'Elsewhere' is not in the build list"},
                      BadMapCase{"unknown_track", {"--track-map", "Tracks/T9", "--out", "x.png"}, 1,
                                 "no level of the build list plays the track 'Tracks/T9'"},
                      BadMapCase{"unwritable_file", {"--track-map", "Level:1", "--out", "/no/such/folder/x.png"}, 1,
                                 "cannot write /no/such/folder/x.png"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ToolModesTest, TrackMapOfATrackThatDoesNotLoad) {
    // The cut-off JSON breaks the track alone; the scene is still intact, so the level is found
    // and the failure comes from loading its track.
    assets.Write("resources/Tracks/T1.json", "{\"object\": ");
    EXPECT_EQ(Map({"--track-map", "Level:1", "--out", (assets.root() / "x.png").string()}), 1);
    EXPECT_NE(err.str().find("the track 'Tracks/T1' loads nothing"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace tools::testing
