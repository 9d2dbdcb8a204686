// `game --headless --autoplay`: the program plays the loop by itself, and every level it starts
// it also completes, with the counters in the save file moving on with it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "engine/audio/AudioLog.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/Project.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "tests/scenarios/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace game::testing {
namespace {

// "LVL_3_0_Start" → "LVL_3_0".
std::string LevelOf(const std::string& name) { return name.substr(0, name.rfind('_')); }

TEST(ProgramScenario, TheBotPlaysTheLoopAndReportsEveryLevelItPlays) {
    const ProgramRun run = RunProgram("autoplay", {"--headless", "--autoplay", "--seconds", "600", "--seed", "1"});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> starts = run.Progressions("Start");
    const std::vector<std::string> completes = run.Progressions("Complete");
    EXPECT_TRUE(run.Progressions("Fail").empty()) << "the good policy fails nothing";
    ASSERT_GE(completes.size(), 3u) << "ten minutes hold several levels";
    // Each start is followed by its completion before the next start; the last may be cut short.
    const std::vector<std::string> all = run.AllProgressions();
    for (std::size_t i = 0; i < all.size(); i += 2) {
        SCOPED_TRACE(all[i]);
        EXPECT_EQ(all[i], LevelOf(all[i]) + "_Start");
        if (i + 1 < all.size()) {
            EXPECT_EQ(all[i + 1], LevelOf(all[i]) + "_Complete");
        }
    }
    EXPECT_LE(starts.size() - completes.size(), 1u);
    for (std::size_t i = 0; i < completes.size(); ++i)
        EXPECT_EQ(completes[i].rfind("LVL_" + std::to_string(i) + "_", 0), 0u) << "visible level ids count up: " << completes[i];
    EXPECT_EQ(run.StoredInt("VisibleLevelId"), static_cast<int>(completes.size()));
    EXPECT_GE(run.StoredInt("UnlockCount"), 1) << "the market's starter stall was bought";
}

// The bride figure's dress lists (DressHolder of the shipped template), as paths under the
// player, with the key that saves each list's place and the list's group bit.
struct DressList {
    const char* field;
    const char* key;
    int bit;
    std::vector<std::string> pieces;
};

std::vector<DressList> BrideDressLists() {
    std::vector<DressList> lists = {{"Skirt", "PreviousSkirt", 1 << 0, {}}, {"Hairs", "PreviousHair", 1 << 1, {}},
                                    {"UpperBody", "PreviousUpperBody", 1 << 2, {}}, {"Shoes", "PreviousShoes", 1 << 3, {}},
                                    {"Crowns", "PreviousCrown", 1 << 4, {}}};
    std::ifstream in(engine::DefaultAssetsRoot() / "resources/Bride/Bride.json");
    const nlohmann::json figure = nlohmann::json::parse(in, nullptr, false);
    for (const nlohmann::json& c : figure["object"]["components"])
        if (c.value("type", "") == "DressHolder")
            for (DressList& list : lists)
                for (const nlohmann::json& piece : c[list.field]) list.pieces.push_back("Player/" + piece.get<std::string>());
    return lists;
}

TEST(ProgramScenario, TheWeddingBrideWearsTheDressOfTheBrideRunWonBeforeARestart) {
    const ProgramRun bride =
        RunProgram("wedding", {"--headless", "--scene", "Bride Run", "--autoplay", "--seconds", "60", "--seed", "1"});
    ASSERT_EQ(bride.exitCode, 0);
    ASSERT_EQ(bride.Progressions("Complete").size(), 1u) << "the bride run was won";
    ASSERT_EQ(bride.StoredInt("isDresSaved"), 1);
    const int groups = bride.StoredInt("PreviousDressGroups", -1);
    ASSERT_GT(groups, 0);

    // The next launch opens the wedding run; its script checks every piece of her dress.
    const std::vector<DressList> lists = BrideDressLists();
    const std::filesystem::path script = bride.dataDir / "wedding-dress.script";
    std::ofstream out(script);
    out << "wait 5 frames\n";
    int worn = 0;
    for (const DressList& list : lists) {
        ASSERT_FALSE(list.pieces.empty()) << list.field;
        const int place = (groups & list.bit) ? bride.StoredInt(list.key) : -1;
        worn += place >= 0;
        for (std::size_t i = 0; i < list.pieces.size(); ++i)
            out << "expect \"" << list.pieces[i] << "\" active == " << (static_cast<int>(i) == place ? "true" : "false") << "\n";
    }
    out << "quit\n";
    out.close();
    EXPECT_GE(worn, 3) << "the bot chose a dress of several pieces";

    const ProgramRun wedding = RunProgramAgain(bride, {"--headless", "--scene", "Wedding Run", "--script", script.string()});
    EXPECT_EQ(wedding.exitCode, 0) << "a piece of the wedding dress is not the one saved";
    EXPECT_EQ(wedding.StoredInt("isDresSaved"), 1) << "it stays saved for the next wedding";
}

// A level scene as the program opened it: the level number it was opened for (a restart opens
// the same one again), the scene and its kind.
struct LevelMet {
    int level;
    std::string scene;
    LevelType kind;
    bool side;
};

TEST(ProgramScenario, AnHourOfAutoplayFromAFreshSaveMeetsEveryKindAndWalksTheCycleAgainAndAgain) {
    std::vector<LevelMet> met;
    auto watch = [&met](engine::World& world) {
        world.scenes().activeSceneChanged.Subscribe([&met](engine::Scene&, engine::Scene& to) {
            const GameManager* manager = GameManager::Instance.get();
            if (!manager || manager->gameObject().scene() != &to) return;
            if (met.empty() || met.back().level != GameData::VisibleLevelId())
                met.push_back({GameData::VisibleLevelId(), to.name(), manager->levelType, manager->IsSideRun()});
        });
    };
    const ProgramRun run = RunProgram("hour", {"--headless", "--autoplay", "--seconds", "3000", "--seed", "1"}, watch);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_GE(met.size(), 10u);

    // A first-time player who wins every level: five kinds in the cycle and a side run within ten.
    std::set<LevelType> cycleKinds;
    int sideRuns = 0;
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(met[i].scene);
        EXPECT_EQ(met[i].level, static_cast<int>(i)) << "every level was won at the first try";
        if (met[i].side)
            ++sideRuns;
        else
            cycleKinds.insert(met[i].kind);
    }
    EXPECT_EQ(cycleKinds.size(), 5u) << "the cycle's five kinds";
    EXPECT_GE(sideRuns, 1) << "a side run from the market";

    std::map<LevelType, int> kinds;
    std::map<std::string, int> visits;
    for (const LevelMet& m : met) {
        ++kinds[m.kind];
        ++visits[m.scene];
    }
    EXPECT_EQ(kinds.size(), 9u) << "every kind of level was played";
    for (const char* scene : {"Game 1", "Bride Run", "Snatch Run", "Gem Run", "Room Decor"})
        EXPECT_GE(visits[scene], 2) << scene << ": the cycle came round more than once";
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_GE(run.StoredInt("VisibleSubLvlNo" + std::to_string(slot)), 2)
            << "the save holds game scene " << slot + 1 << "'s counters";
    EXPECT_GE(run.StoredInt("SideRunNo"), 4) << "the side gate took her through all four side runs";
}

// Runs of other tests, or of another checkout on the same machine, must never share a save:
// one soak run once read back another's levels from a fixed /tmp folder.
TEST(ProgramScenario, EachRunKeepsItsDataInAFolderOfItsOwn) {
    const ProgramRun first = RunProgram("same-name", {"--headless", "--frames", "2"});
    const ProgramRun second = RunProgram("same-name", {"--headless", "--frames", "2"});
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_NE(first.dataDir, second.dataDir);
    EXPECT_TRUE(std::filesystem::exists(first.dataDir / "save.db")) << "the first run's save is still its own";
}

// `--audio-log`: what the run would have sounded like, on a machine with no sound at all; a log
// that cannot be written stops the run before it starts.
TEST(ProgramScenario, TheAudioLogListsWhatTheRunPlayedAndAnUnwritableOneIsRefused) {
    const engine::testing::TempFolder folder;
    const ProgramRun run = RunProgram("audio", {"--headless", "--autoplay", "--scene", "Game 1", "--seconds", "12", "--seed",
                                                "1", "--audio-log", (folder / "sound.tsv").string()});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<engine::CuePlayed> cues = engine::AudioLog::Read(folder / "sound.tsv");
    ASSERT_FALSE(cues.empty());
    EXPECT_EQ(cues.front().kind, engine::CuePlayed::Kind::LoopStart) << "the music starts first";
    EXPECT_EQ(cues.front().clip, "Music");
    const bool picked = std::any_of(cues.begin(), cues.end(), [](const engine::CuePlayed& c) {
        return c.kind == engine::CuePlayed::Kind::OneShot && c.time > 0.5;
    });
    EXPECT_TRUE(picked) << "twelve seconds of a level hold a pick";

    const ProgramRun refused =
        RunProgram("audio-refused", {"--headless", "--frames", "2", "--audio-log", (folder / "nowhere" / "sound.tsv").string()});
    EXPECT_EQ(refused.exitCode, 2);
}

}  // namespace
}  // namespace game::testing
