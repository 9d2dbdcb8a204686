// Every kind of broken save the game may find at start-up, or run into while playing: each is
// detected and reported with what was done, the damaged file is kept under a new name with its
// bytes intact, and the game then plays a level and keeps what it earns.
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FaultyDisk.h"
#include "GameProcess.h"
#include "engine/app/Application.h"
#include "engine/data/Data.h"
#include "engine/platform/MemoryStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqliteStore.h"
#include "game/GameTypes.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "tests/engine/platform/RawDatabase.h"
#include "tests/support/TempFolder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestWorld.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using engine::testing::Garbage;
using engine::testing::ReadBytes;
using engine::testing::WriteBytes;
using game::GameData;

constexpr int kSavedCoins = 750;

// A save as the game leaves it after a clean quit: coins, counters and enough else to span pages.
void RealSave(const fs::path& folder) {
    std::ostringstream ignored;
    auto store = engine::SqliteStore::Open(folder, ignored);
    store->SetInt("Coins", kSavedCoins);
    store->SetInt("VisibleLevelId", 7);
    for (int i = 0; i < 200; ++i) store->SetString("ItemToUnlock_" + std::to_string(i), std::string(100, 'a' + i % 26));
}

// A small save whose key index has lost its entries while its table kept the rows: every page is
// well formed, so only the full integrity check sees it.
void SaveWithAnEmptyKeyIndex(const fs::path& folder) {
    {
        std::ostringstream ignored;
        auto store = engine::SqliteStore::Open(folder, ignored);
        store->SetInt("Coins", kSavedCoins);
        store->SetInt("VisibleLevelId", 7);
    }
    int page = 0, root = 0;
    {
        engine::test::RawDatabase raw(folder / "save.db");
        page = std::stoi(raw.Scalar("PRAGMA page_size"));
        root = std::stoi(raw.Scalar("SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_kv_1'"));
    }
    std::string bytes = ReadBytes(folder / "save.db");
    const std::size_t at = static_cast<std::size_t>(root - 1) * page;
    ASSERT_EQ(bytes[at], 0x0a) << "the index is not a single leaf page";
    bytes[at + 3] = bytes[at + 4] = 0;  // no cells
    bytes[at + 5] = static_cast<char>((page >> 8) & 0xff);  // content area from the page's end
    bytes[at + 6] = static_cast<char>(page & 0xff);
    WriteBytes(folder / "save.db", bytes);
}

// What a killed game leaves: the save with its write-ahead journal still holding `sql`.
void KilledSave(const fs::path& folder, const std::string& sql) {
    RealSave(folder);
    engine::test::RawDatabase crashed(folder / "save.db");
    crashed.KeepJournalOnClose();
    ASSERT_EQ(crashed.Exec(sql), "");
}

// The rollback journal of another database, caught in the middle of a transaction.
std::string ForeignHotJournal(const fs::path& scratch) {
    fs::create_directories(scratch);
    engine::test::RawDatabase other(scratch / "other.db");
    other.Exec("PRAGMA journal_mode=DELETE; PRAGMA cache_size=1; CREATE TABLE kv(key TEXT PRIMARY KEY, kind, value)");
    other.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
               "INSERT INTO kv SELECT 'Key' || i, 1, i FROM n");
    other.Exec("BEGIN; UPDATE kv SET kind = 3, value = printf('%.500c', 'x')");
    const std::string journal = ReadBytes(scratch / "other.db-journal");
    other.Exec("ROLLBACK");
    return journal;
}

// Root ignores file modes; this thread gives up the capabilities that let it, for a while.
class WithoutFileOverrides {
public:
    WithoutFileOverrides() {
        if (::geteuid() != 0) return;
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header_, saved_.data()) != 0) return;
        auto reduced = saved_;
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) reduced[0].effective &= ~(1u << cap);
        dropped_ = ::syscall(SYS_capset, &header_, reduced.data()) == 0;
    }
    ~WithoutFileOverrides() {
        if (dropped_) ::syscall(SYS_capset, &header_, saved_.data());
    }

private:
    __user_cap_header_struct header_{};
    std::array<__user_cap_data_struct, 2> saved_{};
    bool dropped_ = false;
};

// Whether this thread can still write the folder, or the file in it, that a row made read-only.
bool CanWrite(const fs::path& folder, const fs::path& file) {
    if (!file.empty()) return static_cast<bool>(std::ofstream(folder / file, std::ios::app));
    const fs::path probe = folder / "probe";
    const bool ok = static_cast<bool>(std::ofstream(probe));
    std::error_code ignored;
    fs::remove(probe, ignored);
    return ok;
}

// What one row of the table expects.
enum class Progress { Kept, Lost };
enum class Fault { None, DiskFillsDuringPlay };

struct BrokenSave {
    const char* name;
    std::function<void(const fs::path& data, const fs::path& scratch)> make;
    std::vector<const char*> reported;  // each exactly once
    // Files that hold damage, by their name in the data folder: each must be found again, with the
    // same bytes, under a save.db.corrupt-* name ending in the same suffix.
    std::vector<const char*> movedAside;
    Progress progress;
    Fault fault = Fault::None;
    // Made read-only by the row, and so a store in memory for the run: the data folder itself
    // (".") or a file in it.
    const char* readOnly = nullptr;
};

void MakeReadOnly(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read |
                              (fs::is_directory(path) ? fs::perms::owner_exec | fs::perms::group_exec |
                                                            fs::perms::others_exec
                                                      : fs::perms::none));
}

const std::vector<BrokenSave>& Table() {
    static const std::vector<BrokenSave> table = {
        {"RandomBytes",
         [](const fs::path& d, const fs::path&) {
             fs::create_directories(d);
             WriteBytes(d / "save.db", Garbage(16384, 1));
         },
         {"is not a readable save (it is not an SQLite database); moved it to", "started a new save"},
         {"save.db"},
         Progress::Lost},
        {"CutShort",
         [](const fs::path& d, const fs::path&) {
             RealSave(d);
             const std::string bytes = ReadBytes(d / "save.db");
             WriteBytes(d / "save.db", bytes.substr(0, bytes.size() / 2));
         },
         {"is not a readable save", "started a new save"},
         {"save.db"},
         Progress::Lost},
        {"ZeroedHeader",
         [](const fs::path& d, const fs::path&) {
             RealSave(d);
             std::string bytes = ReadBytes(d / "save.db");
             bytes.replace(0, 100, std::string(100, '\0'));
             WriteBytes(d / "save.db", bytes);
         },
         {"is not a readable save (it is not an SQLite database)", "started a new save"},
         {"save.db"},
         Progress::Lost},
        {"DamagedKeyIndex", [](const fs::path& d, const fs::path&) { SaveWithAnEmptyKeyIndex(d); },
         {"is not a readable save (integrity check: row 1 missing from index", "started a new save"},
         {"save.db"},
         Progress::Lost},
        {"AnotherProgramsDatabase",
         [](const fs::path& d, const fs::path&) {
             fs::create_directories(d);
             engine::test::RawDatabase other(d / "save.db");
             other.Exec("CREATE TABLE kv(name TEXT, score INTEGER); INSERT INTO kv VALUES('Coins', 5000)");
         },
         {"its kv table has a layout this game does not use", "started a new save"},
         {"save.db"},
         Progress::Lost},
        {"WrongValueTypeUnderAKnownKey",
         [](const fs::path& d, const fs::path&) {
             RealSave(d);
             engine::test::RawDatabase raw(d / "save.db");
             raw.Exec("UPDATE kv SET value = 'lots' WHERE key = 'Coins'");
         },
         {"ignored 1 entries", "('Coins')", "the file as it was is kept at", "taken out of the save"},
         {},
         Progress::Lost},
        // A damaged record can turn a key into bytes that read like the key but never match it:
        // its writes would go to a new row and its deletes would find nothing.
        {"KeyStoredAsBytes",
         [](const fs::path& d, const fs::path&) {
             RealSave(d);
             engine::test::RawDatabase raw(d / "save.db");
             raw.Exec("UPDATE kv SET key = CAST(key AS BLOB) WHERE key = 'Coins'");
         },
         {"ignored 1 entries", "('Coins')", "the file as it was is kept at", "taken out of the save"},
         {},
         Progress::Lost},
        {"StrayRollbackJournal",
         [](const fs::path& d, const fs::path& scratch) {
             RealSave(d);
             WriteBytes(d / "save.db-journal", ForeignHotJournal(scratch));
         },
         {"save.db-journal, a rollback journal, which this save does not use; moved it to",
          "kept the save as it is"},
         {"save.db-journal"},
         Progress::Kept},
        {"JournalWithoutItsSave",
         [](const fs::path& d, const fs::path& scratch) {
             KilledSave(scratch / "elsewhere", "INSERT OR REPLACE INTO kv VALUES('Coins', 1, 9999)");
             fs::create_directories(d);
             fs::copy_file(scratch / "elsewhere" / "save.db-wal", d / "save.db-wal");
         },
         {"save.db-wal, a write-ahead journal without the save it belongs to; moved it to", "started a new save"},
         {"save.db-wal"},
         Progress::Lost},
        {"DamagedWriteAheadJournal",
         [](const fs::path& d, const fs::path&) {
             RealSave(d);
             WriteBytes(d / "save.db-wal", Garbage(5000, 2));
         },
         {"save.db-wal, a damaged write-ahead journal; moved it to", "kept the save as it is"},
         {"save.db-wal"},
         Progress::Kept},
        // Each of these made every write fail while the game said it "tries again".
        {"IndexThatIsAFolder",
         [](const fs::path& d, const fs::path&) {
             RealSave(d);
             fs::remove(d / "save.db-shm");
             fs::create_directories(d / "save.db-shm" / "inside");
         },
         {"save.db-shm, a folder where the save keeps a file of its own; moved it to", "kept the save as it is"},
         {},
         Progress::Kept},
        {"JournalThatIsAFolder",
         [](const fs::path& d, const fs::path&) {
             RealSave(d);
             fs::remove(d / "save.db-wal");
             fs::create_directories(d / "save.db-wal");
         },
         {"save.db-wal, a folder where the save keeps a file of its own; moved it to", "kept the save as it is"},
         {},
         Progress::Kept},
        // Not damage: the journal is how a killed game's last saves survive. Nothing to report.
        {"JournalLeftByAKilledGame",
         [](const fs::path& d, const fs::path&) {
             KilledSave(d, "INSERT OR REPLACE INTO kv VALUES('Coins', 1, 750)");
         },
         {},
         {},
         Progress::Kept},
        {"FolderThatCannotBeWritten",
         [](const fs::path& d, const fs::path&) {
             fs::create_directories(d);
             MakeReadOnly(d);
         },
         {"progress is kept in memory for this run only"},
         {},
         Progress::Lost,
         Fault::None,
         "."},
        {"SaveInAFolderThatCannotBeWritten",
         [](const fs::path& d, const fs::path&) {
             RealSave(d);
             MakeReadOnly(d);
         },
         {"saved values are read, but new progress is kept in memory for this run only"},
         {},
         Progress::Kept,
         Fault::None,
         "."},
        {"SaveFileThatCannotBeWritten",
         [](const fs::path& d, const fs::path&) {
             RealSave(d);
             MakeReadOnly(d / "save.db");
         },
         {"(the file cannot be written); its", "saved values are read, but new progress is kept in memory"},
         {},
         Progress::Kept,
         Fault::None,
         "save.db"},
        {"DiskFullWhilePlaying", [](const fs::path& d, const fs::path&) { RealSave(d); },
         {"could not save a value", "database or disk is full", "tries again at the next save",
          "saving works again"},
         {},
         Progress::Kept,
         Fault::DiskFillsDuringPlay},
    };
    return table;
}

// Plays the first game scene's level to its end with `store` as the save, as the program would
// after opening it. Returns the store's coins and level count at the end.
struct Played {
    int coinsAtStart = -1;
    int coins = -1;      // right after the level paid
    int coinsAtEnd = -1; // when the market had opened
    int levelsAtStart = -1;
    int levels = -1;
    std::string problem;
};

constexpr int kLevelReward = 120;

Played PlayALevel(std::unique_ptr<engine::KeyValueStore> store, const std::function<void()>& whilePlaying) {
    Played played;
    engine::testing::LogCapture log;
    engine::testing::TestWorld tw;
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    tw.world().Module<engine::Platform>().SetStore(std::move(store));
    std::string error;
    if (!engine::LoadProject(tw.world(), engine::DefaultAssetsRoot(), error)) {
        played.problem = error;
        return played;
    }
    tw.world().scenes().LoadScene(1);
    tw.Step(3);
    game::GameManager* manager = game::GameManager::Instance.get();
    if (!manager || tw.world().fatalError()) {
        played.problem = "the game scene did not open: " + tw.world().fatalError().value_or(log.Joined());
        return played;
    }
    played.coinsAtStart = GameData::Coins();
    played.levelsAtStart = GameData::VisibleLevelId();
    if (whilePlaying) whilePlaying();
    manager->TempTotalCash = kLevelReward;
    manager->LvlComplete(0.0f);
    // Completion pays at once; read it before the market tops the purse up to its floor.
    played.coins = GameData::Coins();
    tw.RunSeconds(2.0f);
    if (tw.world().fatalError()) played.problem = *tw.world().fatalError();
    if (tw.world().scenes().activeScene().name() != "Idle Part") played.problem = "the level did not end in the idle scene";
    played.coinsAtEnd = GameData::Coins();
    played.levels = GameData::VisibleLevelId();
    return played;
}

// The files in `folder` moved aside with the given suffix ("" for the main file).
std::vector<fs::path> MovedAside(const fs::path& folder, const std::string& suffix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("save.db.corrupt-", 0) != 0) continue;
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (suffix.empty() ? !companion : name.ends_with(suffix)) found.push_back(entry.path());
    }
    return found;
}

void PrintTo(const BrokenSave& row, std::ostream* out) { *out << row.name; }

class BrokenSaves : public ::testing::TestWithParam<BrokenSave> {};

TEST_P(BrokenSaves, AreReportedKeptAsideAndTheGamePlaysOn) {
    const BrokenSave& row = GetParam();
    engine::testing::TempFolder root;
    const fs::path data = root / "data";
    row.make(data, root / "scratch");

    std::vector<std::pair<std::string, std::string>> evidence;  // suffix, bytes
    for (const char* name : row.movedAside) {
        const std::string n = name;
        evidence.emplace_back(n.substr(std::string("save.db").size()), ReadBytes(data / n));
        ASSERT_FALSE(evidence.back().second.empty()) << n << " was not made";
    }

    std::optional<FaultyDisk> disk;
    if (row.fault == Fault::DiskFillsDuringPlay) disk.emplace();
    std::ostringstream report;
    std::unique_ptr<engine::KeyValueStore> store;
    {
        std::optional<WithoutFileOverrides> asPlayer;
        if (row.readOnly) {
            asPlayer.emplace();
            const fs::path file = std::string(row.readOnly) == "." ? fs::path() : fs::path(row.readOnly);
            if (CanWrite(data, file)) GTEST_SKIP() << "this machine lets the tests write read-only files";
        }
        store = engine::SqliteStore::Open(data, report);
    }
    const bool toFile = dynamic_cast<engine::SqliteStore*>(store.get()) != nullptr;
    EXPECT_EQ(toFile, !row.readOnly) << report.str();
    const std::string untouched = ReadBytes(data / "save.db");

    const std::function<void()> fillTheDisk = [&] {
        // A full disk for a stretch of play: the game saves away and keeps every value in memory.
        disk->SetFull(true);
        for (int i = 1; i <= 20; ++i) GameData::SetCoins(GameData::Coins() + 1);
        // A stall paid off meanwhile: keys the rest of the level never writes again, so only a
        // retry of the refused writes can bring them to the file.
        engine::Platform::Store().SetInt("RemaningPrice_Bakery", 300);
        engine::Platform::Store().SetFloat("UnlockPercent_Bakery", 0.75f);
        EXPECT_GT(disk->refusedWrites(), 0) << "the disk was never asked to write";
        disk->SetFull(false);
    };
    const Played played = PlayALevel(std::move(store), row.fault == Fault::DiskFillsDuringPlay ? fillTheDisk : nullptr);
    ASSERT_EQ(played.problem, "") << report.str();

    // Reported, each thing once, and nothing else reported.
    const std::string text = report.str();
    for (const char* part : row.reported) EXPECT_EQ(Count(text, part), 1) << "'" << part << "' in:\n" << text;
    if (row.reported.empty()) {
        EXPECT_EQ(text, "");
    }
    for (const auto& [suffix, bytes] : evidence) {
        const std::vector<fs::path> moved = MovedAside(data, suffix);
        ASSERT_EQ(moved.size(), 1u) << "save.db" << suffix << " was not moved aside once:\n" << text;
        EXPECT_THAT(text, HasSubstr(moved[0].string()));
        EXPECT_TRUE(ReadBytes(moved[0]) == bytes) << moved[0] << " does not hold the bytes that were there";
    }

    const int extra = row.fault == Fault::DiskFillsDuringPlay ? 20 : 0;
    const int startCoins = row.progress == Progress::Kept ? kSavedCoins : 0;
    EXPECT_EQ(played.coinsAtStart, startCoins);
    EXPECT_EQ(played.coins, startCoins + extra + kLevelReward) << "the level's coins did not count";
    EXPECT_EQ(played.levels, played.levelsAtStart + 1);

    // The next launch finds what this one earned, in a save that opens cleanly.
    if (row.readOnly) {
        EXPECT_TRUE(ReadBytes(data / "save.db") == untouched) << "a save the game could not write was changed";
        return;
    }
    std::ostringstream next;
    auto reopened = engine::SqliteStore::Open(data, next);
    EXPECT_EQ(next.str(), "") << "the save is still not healthy";
    EXPECT_EQ(reopened->GetInt("Coins"), played.coinsAtEnd);
    EXPECT_EQ(reopened->GetInt("VisibleLevelId"), played.levels);
    if (row.fault == Fault::DiskFillsDuringPlay) {
        EXPECT_EQ(reopened->GetInt("RemaningPrice_Bakery"), 300) << "a write refused by the full disk was never retried";
        EXPECT_EQ(reopened->GetFloat("UnlockPercent_Bakery"), 0.75f);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BrokenSaves, ::testing::ValuesIn(Table()),
                         [](const auto& kind) { return std::string(kind.param.name); });

// The program itself: the report reaches stderr, the game runs, and the next run is quiet.
TEST(BrokenSaveInTheProgram, IsReportedOnStderrAndTheGameRunsOn) {
    engine::testing::TempFolder root;
    const fs::path data = root / "data";
    fs::create_directories(data);
    const std::string garbage = Garbage(8192, 7);
    WriteBytes(data / "save.db", garbage);
    const auto run = [&](const char* output) {
        const std::string command = std::string(GAME_PROGRAM) + " --headless --frames 90 --seed 3 --data-dir '" +
                                    data.string() + "' 2>'" + (root / output).string() + "' >/dev/null";
        return std::system(command.c_str());
    };
    ASSERT_EQ(run("first"), 0) << ReadBytes(root / "first");
    const std::string first = ReadBytes(root / "first");
    EXPECT_EQ(Count(first, "is not a readable save"), 1) << first;
    const std::vector<fs::path> moved = MovedAside(data, "");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(ReadBytes(moved[0]) == garbage);
    ASSERT_EQ(run("second"), 0);
    EXPECT_EQ(Count(ReadBytes(root / "second"), "save:"), 0) << ReadBytes(root / "second");
}

}  // namespace
}  // namespace reliability
