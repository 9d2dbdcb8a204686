// Saving on a small or nearly full disk: the write-ahead journal must never take the room the
// save needs (it once filled a 256 KB disk and nothing shrank it, and four levels of five were
// lost), a write refused for space is tried again with the latest values, and the player is told
// once, on screen, that progress cannot be saved.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FaultyDisk.h"
#include "GameProcess.h"
#include "engine/platform/SqliteStore.h"
#include "tests/support/TempFolder.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<engine::KeyValueStore> OpenSave(const fs::path& folder, std::ostringstream& report) {
    auto store = engine::SqliteStore::Open(folder, report);
    EXPECT_NE(dynamic_cast<engine::SqliteStore*>(store.get()), nullptr) << "not on the file: " << report.str();
    return store;
}

TEST(SmallDisk, AJournalWithoutRoomToGrowIsFoldedIntoTheSaveAndEveryWriteLands) {
    engine::testing::TempFolder folder;
    std::ostringstream report;
    {
        FaultyDisk disk;
        disk.SetJournalRoom(48 * 1024);
        auto store = OpenSave(folder.path(), report);
        for (int i = 1; i <= 600; ++i) {
            store->SetInt("VisibleLevelId", i);
            store->SetInt("Coins", 10 * i);
        }
    }
    EXPECT_EQ(report.str(), "") << "no write was refused for long enough to be reported";
    std::ostringstream reopened;
    auto store = OpenSave(folder.path(), reopened);
    EXPECT_EQ(store->GetInt("VisibleLevelId"), 600);
    EXPECT_EQ(store->GetInt("Coins"), 6000);
}

TEST(SmallDisk, AFullDiskIsToldOnceTriedAgainWithTheLatestValuesAndNothingSavedIsLost) {
    engine::testing::TempFolder folder;
    std::ostringstream report;
    std::vector<std::string> notices;
    {
        FaultyDisk disk;
        auto store = OpenSave(folder.path(), report);
        auto* save = dynamic_cast<engine::SqliteStore*>(store.get());
        ASSERT_NE(save, nullptr);
        save->SetFailureNotice([&](std::string_view what) { notices.emplace_back(what); });
        store->SetInt("VisibleLevelId", 4);
        disk.SetFull(true);
        for (int i = 5; i <= 40; ++i) store->SetInt("VisibleLevelId", i);
        store->SetInt("Coins", 90);
        EXPECT_EQ(store->GetInt("VisibleLevelId"), 40) << "the game plays on with its values in memory";
        {
            std::ostringstream meanwhile;
            EXPECT_EQ(engine::SqliteStore::Open(folder.path(), meanwhile)->GetInt("VisibleLevelId"), 4)
                << "what was committed before the disk filled is there";
        }
        disk.SetFull(false);
        store->SetInt("MotherType", 2);  // the next save carries all that waited
    }
    EXPECT_EQ(notices, std::vector<std::string>{"the disk is full"});
    std::ostringstream reopened;
    auto store = OpenSave(folder.path(), reopened);
    EXPECT_EQ(store->GetInt("VisibleLevelId"), 40);
    EXPECT_EQ(store->GetInt("Coins"), 90);
    EXPECT_EQ(store->GetInt("MotherType"), 2);
    EXPECT_NE(report.str().find("saving works again"), std::string::npos) << report.str();
}

TEST(SmallDisk, AGameClosingOnAFullDiskSaysWhatItCouldNotSave) {
    engine::testing::TempFolder folder;
    std::ostringstream report;
    {
        FaultyDisk disk;
        auto store = OpenSave(folder.path(), report);
        store->SetInt("Coins", 10);
        disk.SetFull(true);
        store->SetInt("Coins", 20);
        store->SetInt("LevelNo", 3);
        store.reset();
    }
    EXPECT_NE(report.str().find("closes with 2 values it could not save"), std::string::npos) << report.str();
    std::ostringstream reopened;
    EXPECT_EQ(OpenSave(folder.path(), reopened)->GetInt("Coins"), 10);
}

// The real thing: the program on a file system of 256 KB, made by the test in a mount namespace
// of its own (as root, or as a user allowed user namespaces); elsewhere the test is skipped.
class SmallFileSystem : public ::testing::Test {
protected:
    // Runs `script` with a 256 KB tmpfs mounted at `mount`; false when no such file system can
    // be made here.
    bool RunOnSmallDisk(const std::string& script, GameRun& run, std::string& why) {
        const std::string mount = (folder_ / "small").string();
        fs::create_directories(mount);
        std::vector<std::string> args = {"--mount"};
        if (::geteuid() != 0) args.insert(args.end(), {"--user", "--map-root-user"});
        args.insert(args.end(), {"sh", "-c",
                                 "mount -t tmpfs -o size=256k tmpfs \"$0\" || exit 97; echo mounted >&2; " + script,
                                 mount});
        GameProcess process(args, {}, {}, "/usr/bin/unshare");
        run.exitCode = process.Wait(std::chrono::seconds(300));
        run.out = process.out();
        run.err = process.err();
        if (run.err.find("mounted") == std::string::npos) {
            why = "cannot mount a small file system here (" + run.err.substr(0, 200) + ")";
            return false;
        }
        return true;
    }

    static std::string Game(const std::string& data, const std::string& flags) {
        return std::string(GAME_PROGRAM) + " --headless --autoplay --seed 1 " + flags + " --data-dir " + data;
    }

    engine::testing::TempFolder folder_;
};

TEST_F(SmallFileSystem, KeepsEveryLevelTheGamePlayed) {
    if (!fs::exists("/usr/bin/unshare")) GTEST_SKIP() << "no unshare(1) to make a small file system with";
    // The same seeded run on an ordinary disk, for how far it gets.
    const fs::path reference = folder_ / "reference";
    const GameRun plain = RunGame({"--headless", "--autoplay", "--seed", "1", "--seconds", "600", "--data-dir", reference.string()});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    std::ostringstream ignored;
    const int levels = engine::SqliteStore::Open(reference, ignored)->GetInt("VisibleLevelId");
    ASSERT_GE(levels, 5);

    const fs::path copy = folder_ / "copy";
    GameRun run;
    std::string why;
    const std::string script = Game("\"$0/data\"", "--seconds 600") + " && cp -r \"$0/data\" " + copy.string();
    if (!RunOnSmallDisk(script, run, why)) GTEST_SKIP() << why;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("could not save"), std::string::npos) << run.err;
    EXPECT_EQ(engine::SqliteStore::Open(copy, ignored)->GetInt("VisibleLevelId"), levels)
        << "every level the game completed is in the save";
}

TEST_F(SmallFileSystem, AFullOneIsToldOnScreen) {
    if (!fs::exists("/usr/bin/unshare")) GTEST_SKIP() << "no unshare(1) to make a small file system with";
    GameRun run;
    std::string why;
    const std::string script = "cat /dev/zero > \"$0/filler\" 2>/dev/null; " + Game("\"$0/data\"", "--frames 60");
    if (!RunOnSmallDisk(script, run, why)) GTEST_SKIP() << why;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Count(run.err, "toast: Progress cannot be saved"), 1) << run.err;
}

}  // namespace
}  // namespace reliability
