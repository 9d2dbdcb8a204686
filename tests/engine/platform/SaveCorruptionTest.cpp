// A save file that cannot be read is moved aside with its bytes intact and reported, and the game
// starts a new save; nothing is ever overwritten or deleted on the way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/SqliteStore.h"
#include "RawDatabase.h"
#include "tests/support/TempFolder.h"
#include "tests/support/FileBytes.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using engine::testing::Garbage;
using engine::testing::ReadBytes;
using engine::testing::WriteBytes;

// A healthy save of several pages, closed so that everything sits in the main file.
std::string RealSaveBytes(const fs::path& folder) {
    {
        // The inner block ends the store's life before the file is read; reading it while open
        // could miss what is still in the journal.
        std::ostringstream ignored;
        auto store = SqliteStore::Open(folder, ignored);
        // 300 values of 200 bytes make at least 60000 bytes, so the file is long enough to be cut
        // in half or damaged at an offset of 12288.
        for (int i = 0; i < 300; ++i) store->SetString("Item" + std::to_string(i), std::string(200, 'a' + i % 26));
    }
    return ReadBytes(folder / "save.db");
}

bool IsCompanion(const std::string& name) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string s(suffix);
        // The suffix is compared with the tail of the name: for "save.db-wal" that is 4 characters
        // from position 7. The size check keeps the subtraction from wrapping round on short
        // names.
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) return true;
    }
    return false;
}

// Files moved aside, without their companions, sorted by name.
std::vector<fs::path> MovedSaves(const fs::path& folder) {
    std::vector<fs::path> moved;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // A companion of a moved save starts with the same prefix, as in
        // "save.db.corrupt-...-wal", so without the second test one moved save could count as
        // several.
        if (name.starts_with("save.db.corrupt-") && !IsCompanion(name)) moved.push_back(entry.path());
    }
    // Directory iteration comes in no particular order.
    std::sort(moved.begin(), moved.end());
    return moved;
}

bool IsSaveFile(const std::unique_ptr<KeyValueStore>& store) {
    return dynamic_cast<const SqliteStore*>(store.get()) != nullptr;
}

struct CorruptCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table below cannot capture anything and get
    // the folder as their argument.
    void (*make)(const fs::path& folder);  // leaves an unusable save.db in `folder`
};

// The cases run from bytes that are no database to sound databases with the wrong kv table. The
// header case passes its length of 16 to keep the closing NUL, and 16 + 8176 gives the same 8192
// bytes as plain garbage. The scribble replaces 200 bytes from offset 3 * 4096 = 12288, leaving
// the start of the file as it was.
const CorruptCase kCorruptCases[] = {
    {"GarbageBytes", [](const fs::path& f) { WriteBytes(f / "save.db", Garbage(8192, 1)); }},
    {"SqliteHeaderThenGarbage",
     [](const fs::path& f) { WriteBytes(f / "save.db", std::string("SQLite format 3\0", 16) + Garbage(8176, 2)); }},
    {"RealSaveCutShort",
     [](const fs::path& f) {
         const std::string bytes = RealSaveBytes(f);
         WriteBytes(f / "save.db", bytes.substr(0, bytes.size() / 2));
     }},
    {"RealSaveWithAPageScribbledOver",
     [](const fs::path& f) {
         std::string bytes = RealSaveBytes(f);
         bytes.replace(3 * 4096, 200, Garbage(200, 3));
         WriteBytes(f / "save.db", bytes);
     }},
    {"AnotherProgramsKvTable",
     [](const fs::path& f) {
         test::RawDatabase raw(f / "save.db");
         raw.Exec("CREATE TABLE kv(a, b); INSERT INTO kv VALUES(1, 2)");
     }},
    {"KvTableWithoutAPrimaryKey",
     [](const fs::path& f) {
         test::RawDatabase raw(f / "save.db");
         raw.Exec("CREATE TABLE kv(key TEXT, kind INTEGER, value); INSERT INTO kv VALUES('Coins', 1, 3)");
     }},
};

class CorruptSave : public ::testing::TestWithParam<CorruptCase> {
protected:
    testing::TempFolder folder_;
    // Built from folder_, so it has to be declared after it.
    fs::path save_ = folder_ / "save.db";
};

TEST_P(CorruptSave, IsMovedAsideIntactReportedAndReplacedByAnEmptySave) {
    GetParam().make(folder_.path());
    // Taken before Open touches the file, as this is what the moved copy is compared with. The
    // check that follows catches a case that failed to make any file.
    const std::string original = ReadBytes(save_);
    ASSERT_FALSE(original.empty());

    std::ostringstream report;
    auto store = SqliteStore::Open(folder_.path(), report);
    ASSERT_TRUE(IsSaveFile(store)) << "no new save file was started: " << report.str();

    const auto moved = MovedSaves(folder_.path());
    ASSERT_EQ(moved.size(), 1u) << report.str();
    // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data.
    EXPECT_TRUE(ReadBytes(moved[0]) == original) << "the moved file does not hold the original bytes";
    // The report has to name both the old path and the new one, so that the player can find the
    // file again.
    EXPECT_THAT(report.str(), HasSubstr(save_.string()));
    EXPECT_THAT(report.str(), HasSubstr(moved[0].string()));

    // A second connection looks at the new file while the store has it open; it closes at the end
    // of the statement.
    EXPECT_EQ(test::RawDatabase(save_).Scalar("SELECT count(*) FROM kv"), "0") << "the new save is not empty";
    store->SetInt("Coins", 5);
    // Closed first, so that the value below is read back from the file and not from the store that
    // wrote it.
    store.reset();
    std::ostringstream second;
    auto reopened = SqliteStore::Open(folder_.path(), second);
    EXPECT_EQ(reopened->GetInt("Coins"), 5) << "the new save did not keep a write";
    EXPECT_EQ(second.str(), "") << "the new save was not healthy";
    // Still one: opening the healthy new save must not move anything aside.
    EXPECT_EQ(MovedSaves(folder_.path()).size(), 1u);
}

// The case name becomes part of the test name, so it may hold only letters, digits and underscores
// and must be unique in the table.
INSTANTIATE_TEST_SUITE_P(Cases, CorruptSave, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& test) { return std::string(test.param.name); });

class SaveCorruption : public ::testing::Test {
protected:
    testing::TempFolder folder_;
    fs::path save_ = folder_ / "save.db";
};

TEST_F(SaveCorruption, JournalFilesMoveWithTheFileTheyBelongTo) {
    // Different seeds and sizes, so that files swapped with each other would be noticed.
    const std::string main = Garbage(8192, 10), wal = Garbage(4096, 11), shm = Garbage(32768, 12);
    WriteBytes(save_, main);
    WriteBytes(folder_ / "save.db-wal", wal);
    WriteBytes(folder_ / "save.db-shm", shm);

    std::ostringstream report;
    auto store = SqliteStore::Open(folder_.path(), report);
    ASSERT_TRUE(IsSaveFile(store)) << report.str();
    const auto moved = MovedSaves(folder_.path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(ReadBytes(moved[0]) == main);
    // Appends to a copy of the path without adding a separator. The companion has to carry the
    // full name of the moved save plus its suffix, since SQLite finds a journal by the name of its
    // database.
    EXPECT_TRUE(ReadBytes(fs::path(moved[0]) += "-wal") == wal) << "the journal was not moved with its file";
    EXPECT_TRUE(ReadBytes(fs::path(moved[0]) += "-shm") == shm);
}

// After a crash the journal may hold saves the main file lacks; if the main file is also damaged,
// both are evidence and must be kept exactly as they were, not merged or deleted on the way out.
TEST_F(SaveCorruption, TheJournalOfADamagedSaveKeepsItsUnmergedSaves) {
    const std::string full = RealSaveBytes(folder_.path());
    {
        test::RawDatabase crashed(save_);
        // Has to be set before the connection closes at the end of this block. Closing the last
        // connection would otherwise merge the journal into the main file and delete it.
        crashed.KeepJournalOnClose();
        ASSERT_EQ(crashed.Exec("INSERT OR REPLACE INTO kv VALUES('Coins', 1, 999)"), "");
    }
    const std::string wal = ReadBytes(folder_ / "save.db-wal");
    ASSERT_FALSE(wal.empty()) << "the setup left no journal";
    const std::string damaged = full.substr(0, full.size() / 2);
    // Replaces the main file only, so the journal with the value 999 is left next to half a
    // database.
    WriteBytes(save_, damaged);

    std::ostringstream report;
    auto store = SqliteStore::Open(folder_.path(), report);
    ASSERT_TRUE(IsSaveFile(store)) << report.str();
    const auto moved = MovedSaves(folder_.path());
    ASSERT_EQ(moved.size(), 1u) << report.str();
    EXPECT_TRUE(ReadBytes(moved[0]) == damaged) << "the journal was merged into the damaged file";
    EXPECT_TRUE(ReadBytes(fs::path(moved[0]) += "-wal") == wal) << "the journal was not kept as it was";
    // The fallback of -1 shows that 999 did not leak from the old journal into the new save.
    EXPECT_EQ(store->GetInt("Coins", -1), -1) << "the new save should start empty";
}

// Gives local time as eight digits, a hyphen and six digits, the form these tests expect after
// "save.db.corrupt-". That is 15 characters and a NUL, well within the buffer.
std::string Stamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

TEST_F(SaveCorruption, MovingAsideNeverOverwritesAnEarlierMovedFile) {
    // Files from earlier runs under every name the next minute would give.
    const std::time_t now = std::time(nullptr);
    // Each file holds its own number, so an overwritten one can be told from the rest. The names
    // cover 60 seconds from now, so both openings below meet a taken name as long as they happen
    // within that minute.
    std::vector<fs::path> earlier;
    for (int s = 0; s < 60; ++s) {
        earlier.push_back(folder_ / ("save.db.corrupt-" + Stamp(now + s)));
        WriteBytes(earlier.back(), "earlier " + std::to_string(s));
    }

    const std::string first = Garbage(4096, 20), second = Garbage(4096, 21);
    for (const std::string& bytes : {first, second}) {
        // In the second round this writes over the healthy save started in the first. The store
        // from that round was closed at the end of the loop body.
        WriteBytes(save_, bytes);
        std::ostringstream report;
        auto store = SqliteStore::Open(folder_.path(), report);
        ASSERT_TRUE(IsSaveFile(store)) << report.str();
    }

    for (int s = 0; s < 60; ++s) {
        EXPECT_EQ(ReadBytes(earlier[s]), "earlier " + std::to_string(s)) << earlier[s] << " was overwritten";
    }
    std::vector<std::string> contents;
    for (const fs::path& file : MovedSaves(folder_.path())) {
        // The folder now holds the 60 earlier files and the new ones; leaving out the known paths
        // keeps just what this test caused to be moved.
        if (std::find(earlier.begin(), earlier.end(), file) == earlier.end()) contents.push_back(ReadBytes(file));
    }
    ASSERT_EQ(contents.size(), 2u) << "expected one new moved file per corruption";
    // Counted rather than compared by position, because the files come sorted by name and the test
    // does not fix which new name sorts first.
    EXPECT_TRUE(std::count(contents.begin(), contents.end(), first) == 1) << "the first corrupt file was lost";
    EXPECT_TRUE(std::count(contents.begin(), contents.end(), second) == 1) << "the second corrupt file was lost";
}

// A crash right after the file was created can leave it empty; that is a new save, not damage.
TEST_F(SaveCorruption, AnEmptyFileIsANewSave) {
    WriteBytes(save_, "");
    std::ostringstream report;
    auto store = SqliteStore::Open(folder_.path(), report);
    ASSERT_TRUE(IsSaveFile(store)) << report.str();
    // An empty file has no bytes worth keeping, so nothing is reported and nothing is moved; the
    // store simply starts to use it.
    EXPECT_EQ(report.str(), "");
    EXPECT_TRUE(MovedSaves(folder_.path()).empty());
    store->SetInt("Coins", 1);
    EXPECT_EQ(store->GetInt("Coins"), 1);
}

}  // namespace
}  // namespace engine
