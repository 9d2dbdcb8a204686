// The level checker: the real levels pass; every kind of broken level is reported once, with its
// file, its object path and what is wrong.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data/Project.h"
#include "tests/tools/ToolFixture.h"
#include "tools/LevelCheck.h"

namespace tools::testing {
namespace {

std::string Listed(const CheckReport& report) { return report.Text(); }

// The fault is reported at its file and object, and nothing else is reported. The game's own
// complaint about the same fault, logged while the scene starts, may come with it.
void ExpectOnly(const CheckReport& report, const std::string& file, const std::string& object, const std::string& message) {
    // Stays false for an empty report, so a fault that goes unreported fails as well.
    bool found = false;
    for (const Problem& p : report.problems) {
        EXPECT_EQ(p.file, file) << Listed(report);
        // The object must match exactly while the message need only contain the text, so a case
        // can give just the telling part. Further problems pass as long as they are in the same
        // file.
        found |= p.object == object && p.message.find(message) != std::string::npos;
    }
    EXPECT_TRUE(found) << "expected " << file << ": " << object << ": ..." << message << "...\n" << Listed(report);
}

class LevelCheckTest : public ::testing::Test {
protected:
    // The types must be known before a scene is loaded. RegisterTypes returns at once after its
    // first call, so running it ahead of each test is harmless.
    void SetUp() override { RegisterTypes(); }
};

TEST_F(LevelCheckTest, TheRealLevelsPass) {
    const CheckReport report = CheckProject(engine::DefaultAssetsRoot());
    EXPECT_TRUE(report.ok()) << Listed(report);
    // Lower bounds, so that adding scenes or levels to the game does not break the test.
    EXPECT_GE(report.scenes, 7);  // the splash, five game scenes and the market at least
    EXPECT_GE(report.levels, 5);
}

// One way to break a copy of the real assets and the problem it should cause. The name becomes
// part of the test's name, so it may hold only letters, digits and underscores. An empty object
// means the problem belongs to the file as a whole.
struct BrokenRealCase {
    const char* name;
    std::function<void(const TempAssets&)> breakIt;
    const char* file;
    const char* object;
    const char* message;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const BrokenRealCase& c, std::ostream* os) { *os << c.name; }

// LevelCheckTest already derives from Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BrokenRealLevels : public LevelCheckTest, public ::testing::WithParamInterface<BrokenRealCase> {};

TEST_P(BrokenRealLevels, AreReportedWithFileAndObject) {
    TempAssets assets;
    // The copy comes before the change because copying overwrites files already there and would
    // undo it.
    assets.CopyRealAssets();
    GetParam().breakIt(assets);
    ExpectOnly(CheckProject(assets.root()), GetParam().file, GetParam().object, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenRealLevels,
    ::testing::Values(
        BrokenRealCase{"truncated_track",
                       [](const TempAssets& a) {
                           // The text stops in the middle of an object, so it cannot be parsed.
                           // Write is used because Edit puts back well-formed JSON.
                           a.Write("resources/Tracks/Game1/Level3.json", R"({"object": {"name": "Game 1 Level 3", )");
                       },
                       "assets/resources/Tracks/Game1/Level3.json", "",
                       "the track of level 3 of 'Game 1' (Levels/Level 3, Path 'Tracks/Game1/Level3') loads nothing"},
        BrokenRealCase{"unknown_component_in_track",
                       [](const TempAssets& a) {
                           a.Edit("resources/Tracks/Bride/Level1.json", [](Json& j) {
                               // Replaces the whole component list of the track's first child with
                               // one type that is not registered.
                               j["object"]["children"][0]["components"] = Json::array({{{"type", "Trampoline"}}});
                           });
                       },
                       "assets/resources/Tracks/Bride/Level1.json", "", "Trampoline"},
        BrokenRealCase{"empty_level_list",
                       [](const TempAssets& a) {
                           a.Edit("scenes/Snatch Run.json", [](Json& j) {
                               ComponentOf(*FindNamed(j["objects"], "GameManager"), "GameManager")["Levels"] = Json::array();
                           });
                       },
                       "assets/scenes/Snatch Run.json", "GameManager", "GameManager.Levels is empty"},
        BrokenRealCase{"spawner_naming_an_item_the_table_lacks",
                       [](const TempAssets& a) {
                           a.Edit("scenes/Runner Track.json", [](Json& j) {
                               Json& rows = ComponentOf(*FindNamed(j["objects"], "Meter Tables"), "PickableData")["toyData"];
                               // remove_if only moves the kept rows forward; erase then cuts off
                               // the tail. The row goes from the scene's table, yet the problem is
                               // expected in the track's file, where the spawner that asks for
                               // Doll lies.
                               rows.erase(std::remove_if(rows.begin(), rows.end(), [](const Json& row) { return row["item"] == "Doll"; }),
                                          rows.end());
                           });
                       },
                       "assets/resources/Tracks/Runner Track.json", "Runner Track/Meter Run/Doll 13",
                       "SpawnObj.pickableType is Doll, and no row of PickableData.toyData has item Doll"},
        BrokenRealCase{"gate_naming_an_offer_the_table_lacks",
                       [](const TempAssets& a) {
                           a.Edit("resources/Tracks/Runner Track.json", [](Json& j) {
                               // The reverse of the case above: the table stays whole and the gate
                               // asks for something it has no row for.
                               ComponentOf(*FindNamed(j["object"], "Gates Milk Rum"), "GatesHandler")["RightGatePickable"] = "Wind";
                           });
                       },
                       "assets/resources/Tracks/Runner Track.json", "Runner Track/Meter Run/Gates Milk Rum",
                       "GatesHandler.RightGatePickable is Wind, and no row of GatesData.data has pickable Wind"},
        BrokenRealCase{"level_naming_a_missing_track",
                       [](const TempAssets& a) {
                           a.Edit("scenes/Gem Run.json", [](Json& j) {
                               // The problem is filed under the track that could not be found, not
                               // under the scene that names it.
                               ComponentOf(*FindNamed(j["objects"], "Level 2"), "LevelProperty")["Path"] = "Tracks/GemRun/Level9";
                           });
                       },
                       "assets/resources/Tracks/GemRun/Level9.json", "", "loads nothing"}),
    [](const auto& test) { return std::string(test.param.name); });

// One change to the one-level project and the problem it should cause. As with the real levels,
// the name goes into the test's name and an empty object stands for the whole file.
struct FixtureCase {
    const char* name;
    std::function<void(const TempAssets&)> change;
    /// Empty: the level passes.
    const char* file;
    const char* object;
    const char* message;
    // How far the level is moved along z when the project is written. It comes last so that cases
    // which leave the level at 0 can omit it.
    float levelZ = 0.0f;
};
void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.name; }

class OneLevel : public LevelCheckTest, public ::testing::WithParamInterface<FixtureCase> {};

// The object must exist in T1.json, since the result of FindNamed is dereferenced unchecked.
void EditTrack(const TempAssets& a, const std::string& object, const std::function<void(Json&)>& edit) {
    a.Edit("resources/Tracks/T1.json", [&](Json& j) { edit(*FindNamed(j["object"], object)); });
}
void EditLevel(const TempAssets& a, const std::function<void(Json&)>& edit) {
    // Level 1 is written with LevelProperty as its one component, so index 0 is that component.
    a.Edit("scenes/Level.json", [&](Json& j) { edit((*FindNamed(j["objects"], "Level 1"))["components"][0]); });
}

TEST_P(OneLevel, ReportsWhatIsWrong) {
    TempAssets assets;
    WriteOneLevelProject(assets, GetParam().levelZ);
    // The case as_written has no change, and calling an empty std::function would throw.
    if (GetParam().change) GetParam().change(assets);
    CheckOptions options;
    options.rules = TestRules();
    const CheckReport report = CheckProject(assets.root(), options);
    // Keeps a passing case from passing merely because no scene was looked at.
    EXPECT_GE(report.scenes, 1);
    // The file is a char pointer, so it is made a string to test for empty text rather than for a
    // null pointer.
    if (std::string(GetParam().file).empty())
        EXPECT_TRUE(report.ok()) << Listed(report);
    else
        ExpectOnly(report, GetParam().file, GetParam().object, GetParam().message);
}

// Reported paths start at the assets folder, wherever the temporary directory lies. These pointers
// are set from literals before any dynamic initialisation, so the table below can use them.
const char* kTrack = "assets/resources/Tracks/T1.json";
const char* kScene = "assets/scenes/Level.json";

// With the level at z 0 the start stands at z 5 and the finish at z 90. A finish moved to 2 is
// behind the start and one moved to 5 is level with it; both are faults, as the finish must lie
// strictly ahead. The case with an extension shows that Tracks/T1.res still leads to T1.json.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneLevel,
    ::testing::Values(
        FixtureCase{"as_written", nullptr, "", "", ""},
        FixtureCase{"path_with_an_extension", [](const TempAssets& a) { EditLevel(a, [](Json& l) { l["Path"] = "Tracks/T1.res"; }); },
                    "", "", ""},
        FixtureCase{"finish_behind_the_start",
                    [](const TempAssets& a) { EditTrack(a, "Finish", [](Json& f) { f["position"] = {0, 0, 2}; }); }, kTrack,
                    "T1/Finish",
                    "TestFinish at z 2.00 does not lie ahead of the start of level 1 of 'Level' (Levels/Level 1/Start at z 5.00)"},
        FixtureCase{"finish_level_with_the_start",
                    [](const TempAssets& a) { EditTrack(a, "Finish", [](Json& f) { f["position"] = {0, 0, 5}; }); }, kTrack,
                    "T1/Finish", "does not lie ahead"},
        // The track is copied under the level's object: a level moved back by 100 takes its
        // finish (90 into the track) behind a start that stays at z 0.
        FixtureCase{"finish_behind_a_start_outside_the_moved_level",
                    [](const TempAssets& a) {
                        a.Edit("scenes/Level.json", [](Json& j) {
                            // Has no position, so it stays at the origin. The level's own start
                            // would move along with the finish, to -95 against -10, and the finish
                            // would still be ahead.
                            j["objects"].push_back({{"name", "Start"}});
                            (*FindNamed(j["objects"], "Level 1"))["components"][0]["StartingPosition"] = "Start";
                        });
                    },
                    kTrack, "T1/Finish", "TestFinish at z -10.00 does not lie ahead", -100.0f},
        FixtureCase{"no_finish",
                    [](const TempAssets& a) { EditTrack(a, "Finish", [](Json& f) { f["components"] = Json::array(); }); },
                    kTrack, "T1", "the track has no TestFinish: level 1 of 'Level' cannot end"},
        FixtureCase{"spawner_naming_a_missing_item",
                    [](const TempAssets& a) { EditTrack(a, "Carrot", [](Json& s) { s["components"][0]["item"] = "Phone"; }); },
                    kTrack, "T1/Carrot", "TestSpawner.item is Phone, and no row of TestCatalogue.rows has item Phone"},
        FixtureCase{"spawner_row_without_a_template",
                    [](const TempAssets& a) { EditTrack(a, "Carrot", [](Json& s) { s["components"][0]["item"] = "Doll"; }); },
                    kTrack, "T1/Carrot", "TestSpawner.item is Doll, and its row of TestCatalogue.rows names no Template"},
        FixtureCase{"spawner_index_past_the_list",
                    [](const TempAssets& a) {
                        // The list has 3 rows, so 2 is the last valid index and 3 is the first one
                        // past it. The kind must be Slot because a Toy is looked up by item.
                        // update merges these keys and keeps the component's type.
                        EditTrack(a, "Carrot", [](Json& s) { s["components"][0].update({{"kind", "Slot"}, {"index", 3}}); });
                    },
                    kTrack, "T1/Carrot", "TestSpawner.index is 3, and TestCatalogue.rows has 3 entries"},
        FixtureCase{"spawner_index_in_the_list",
                    [](const TempAssets& a) {
                        // Row 0 is the Carrot, which has a template, so this lookup succeeds.
                        EditTrack(a, "Carrot", [](Json& s) { s["components"][0].update({{"kind", "Slot"}, {"index", 0}}); });
                    },
                    "", "", ""},
        FixtureCase{"scene_without_the_catalogue",
                    [](const TempAssets& a) {
                        // Relies on Catalogue being the first object that WriteOneLevelProject
                        // puts in the scene.
                        a.Edit("scenes/Level.json", [](Json& j) { j["objects"].erase(j["objects"].begin()); });
                    },
                    kTrack, "T1/Carrot", "TestSpawner needs a TestCatalogue in the scene, and the scene has none"},
        FixtureCase{"empty_level_list",
                    [](const TempAssets& a) {
                        a.Edit("scenes/Level.json", [](Json& j) {
                            (*FindNamed(j["objects"], "GameManager"))["components"][0]["Levels"] = Json::array();
                        });
                    },
                    kScene, "GameManager", "GameManager.Levels is empty: the scene has no level to play"},
        FixtureCase{"level_without_a_start",
                    [](const TempAssets& a) { EditLevel(a, [](Json& l) { l["StartingPosition"] = nullptr; }); }, kScene,
                    "Levels/Level 1", "LevelProperty.StartingPosition names no object"},
        FixtureCase{"level_without_a_path", [](const TempAssets& a) { EditLevel(a, [](Json& l) { l["Path"] = ""; }); },
                    kScene, "Levels/Level 1", "LevelProperty.Path is empty: level 1 of 'Level' has no track"},
        FixtureCase{"scene_that_does_not_load",
                    [](const TempAssets& a) {
                        // One unregistered component type stops the whole scene from loading, so
                        // the problem names no object.
                        a.Edit("scenes/Level.json", [](Json& j) { j["objects"].push_back({{"name", "Odd"}, {"components", {{{"type", "Nope"}}}}}); });
                    },
                    kScene, "", "the scene does not load"},
        FixtureCase{"build_list_naming_a_missing_scene",
                    [](const TempAssets& a) {
                        // Level is still listed and sound; only Ghost, which has no file, is
                        // reported.
                        a.Write("build.json", R"({"scenes": ["Level", "Ghost"], "layers": {"8": "Ground"}})");
                    },
                    "assets/scenes/Ghost.json", "", "the scene does not load"}),
    [](const auto& test) { return std::string(test.param.name); });

// A rule that no longer matches its type says so rather than passing quietly.
TEST_F(LevelCheckTest, ARuleNamingAFieldTheTypeLacksIsReported) {
    TempAssets assets;
    WriteOneLevelProject(assets);
    CheckOptions options;
    options.rules = TestRules();
    // The first lookup of the first rule is the one for kind Toy, the kind of the track's Carrot
    // spawner. TestSpawner has fields kind, item and index, but none of this name.
    options.rules.spawners[0].lookups[0].key = "pickableType";
    const CheckReport report = CheckProject(assets.root(), options);
    // An ASSERT, because the next line reads problems[0] and must not run on an empty list.
    ASSERT_EQ(report.problems.size(), 1u) << Listed(report);
    EXPECT_EQ(report.problems[0].message, "the level tools expect a field 'pickableType' on TestSpawner, and it has none");
}

TEST_F(LevelCheckTest, AFinishLineTypeThisBuildLacksIsANoteNotAProblem) {
    TempAssets assets;
    WriteOneLevelProject(assets);
    CheckOptions options;
    options.rules = TestRules();
    // Without a finish type the track's finish cannot be looked for. That is written as a note,
    // which leaves ok() true.
    options.rules.finishLine = "NoSuchFinish";
    const CheckReport report = CheckProject(assets.root(), options);
    EXPECT_TRUE(report.ok()) << Listed(report);
    EXPECT_NE(report.Text().find("note: this build has no NoSuchFinish component"), std::string::npos) << Listed(report);
}

TEST_F(LevelCheckTest, EveryLevelIsGivenToTheBotAndItsFailuresAreProblems) {
    TempAssets assets;
    WriteOneLevelProject(assets);
    assets.Edit("scenes/Level.json", [](Json& j) {
        // A copy, so the renaming leaves Level 1 alone and adding it to the array cannot disturb
        // its source.
        Json second = *FindNamed(j["objects"], "Level 1");
        second["name"] = "Level 2";
        // The path has to follow the new name; otherwise the second level would share the first
        // one's start.
        second["components"][0]["StartingPosition"] = "Levels/Level 2/Start";
        (*FindNamed(j["objects"], "Levels"))["children"].push_back(second);
        (*FindNamed(j["objects"], "GameManager"))["components"][0]["Levels"].push_back("Levels/Level 2");
    });
    std::vector<std::string> played;
    CheckOptions options;
    options.rules = TestRules();
    // The callback answers with the reason a level could not be completed, or with an empty string
    // when it was.
    options.playLevel = [&](const LevelToPlay& level) {
        played.push_back(level.scene + " " + std::to_string(level.index) + " " + level.track);
        EXPECT_EQ(level.assets, assets.root());
        // The index counts from 0 and the message from 1, so index 1 is reported as level 2.
        return level.index == 1 ? std::string("fell off the lane at z 40") : std::string();
    };
    const CheckReport report = CheckProject(assets.root(), options);
    // The order matters here too: levels are handed over as the GameManager lists them.
    EXPECT_EQ(played, (std::vector<std::string>{"Level 0 Tracks/T1", "Level 1 Tracks/T1"}));
    ASSERT_EQ(report.problems.size(), 1u) << Listed(report);
    EXPECT_EQ(report.problems[0].file, kScene);
    EXPECT_EQ(report.problems[0].object, "Levels/Level 2");
    EXPECT_EQ(report.problems[0].message, "the bot cannot complete level 2 of 'Level': fell off the lane at z 40");
}

TEST_F(LevelCheckTest, AMissingBuildFileIsTheOneProblem) {
    // Only the empty folder is created. The missing build.json must give one problem, with no
    // further ones for scenes that could not be listed.
    TempAssets assets;
    const CheckReport report = CheckProject(assets.root());
    ASSERT_EQ(report.problems.size(), 1u) << Listed(report);
    EXPECT_EQ(report.problems[0].file, "assets/build.json");
    EXPECT_EQ(report.scenes, 0);
}

}  // namespace
}  // namespace tools::testing
