// A save that is sound as a file but holds values the game never writes (edited by hand, or
// damaged inside a value): whatever they are, the game starts, repairs each value where it reads
// it, says so once naming the key, and plays a level that the save then keeps. Counters at the
// top of an int stay there instead of wrapping to a negative number.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <sstream>
#include <string>

#include "GameProcess.h"
#include "engine/platform/SqliteStore.h"
#include "tests/support/TempFolder.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

int Stored(const fs::path& folder, const std::string& key) {
    std::ostringstream ignored;
    return engine::SqliteStore::Open(folder, ignored)->GetInt(key, -999);
}

void Store(const fs::path& folder, const std::string& key, int value) {
    std::ostringstream ignored;
    engine::SqliteStore::Open(folder, ignored)->SetInt(key, value);
}

std::vector<std::string> Play(const fs::path& folder, const char* seconds) {
    return {"--headless", "--autoplay", "--seed", "1", "--seconds", seconds, "--data-dir", folder.string()};
}

class StoredValues : public ::testing::Test {
protected:
    // A few levels played through the market, as a player's save looks.
    static void SetUpTestSuite() {
        good_ = new engine::testing::TempFolder;
        const GameRun run = RunGame(Play(*good_ / "data", "120"));
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    static void TearDownTestSuite() {
        delete good_;
        good_ = nullptr;
    }

    fs::path CopyOfGoodSave() {
        const fs::path data = folder_ / "data";
        fs::copy(*good_ / "data", data, fs::copy_options::recursive);
        return data;
    }

    static inline engine::testing::TempFolder* good_ = nullptr;
    engine::testing::TempFolder folder_;
};

struct BadValue {
    const char* key;
    int stored;
    int repaired;
};

// Values that choose a scene, a level or a price, and the switches and counters; each is one the
// next minute of play reads (the good save stands at LevelNo 2).
const BadValue kBadValues[] = {
    {"LevelNo", -3, 0},          // a build index below the list: the program stopped
    {"LevelNo", -1, 0},          // the splash scene again and again: "Loading..100%" for good
    {"SubLvlNo2", -7, 0},        {"VisibleLevelId", -5, 0},   {"VisibleSubLvlNo2", INT_MIN, 0},
    {"Coins", -40, 0},           {"SoundVolume", 7, 1},       {"Vibration", -1, 0},
    {"UnlockCount", -4, 0},      {"RemaningPrice_BakeryStand", -100, 0},
};

TEST_F(StoredValues, AnyStoredValueIsRepairedOnceAndTheGamePlaysOn) {
    for (const BadValue& bad : kBadValues) {
        SCOPED_TRACE(std::string(bad.key) + " = " + std::to_string(bad.stored));
        engine::testing::TempFolder folder;
        const fs::path data = folder / "data";
        fs::copy(*good_ / "data", data, fs::copy_options::recursive);
        const int levelsBefore = Stored(data, "VisibleLevelId");
        Store(data, bad.key, bad.stored);

        const GameRun run = RunGame(Play(data, "60"));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Count(run.err, "'" + std::string(bad.key) + "' held " + std::to_string(bad.stored)), 1) << run.err;
        EXPECT_EQ(Count(run.err, "save: "), 1) << "only that value is reported:\n" << run.err;
        EXPECT_GT(Stored(data, "VisibleLevelId"), bad.key == std::string("VisibleLevelId") ? bad.repaired : levelsBefore)
            << "a level was played to its end";

        const GameRun again = RunGame(Play(data, "5"));
        EXPECT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(Count(again.err, "save: "), 0) << "the repair was stored:\n" << again.err;
    }
}

TEST_F(StoredValues, CountersAndCoinsAtTheTopStayThereThroughALevel) {
    const fs::path data = CopyOfGoodSave();
    for (const char* key : {"VisibleLevelId", "Coins", "VisibleSubLvlNo2", "SubLvlNo2", "UnlockCount"}) Store(data, key, INT_MAX);
    Store(data, "LevelNo", 2);
    const GameRun run = RunGame(Play(data, "60"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Stored(data, "VisibleLevelId"), INT_MAX);
    EXPECT_EQ(Stored(data, "VisibleSubLvlNo2"), INT_MAX);
    EXPECT_GT(Stored(data, "Coins"), INT_MAX - 100'000) << "the market may spend some, but nothing wraps";
    EXPECT_EQ(Stored(data, "LevelNo"), 3) << "the level was completed";
}

}  // namespace
}  // namespace reliability
