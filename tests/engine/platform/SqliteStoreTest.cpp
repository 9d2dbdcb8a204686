// The save file across sessions and crashes, when the file refuses writes, and when there is no
// usable place for it at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/platform/MemoryStore.h"
#include "engine/platform/SqliteStore.h"
#include "RawDatabase.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// Open hands back a KeyValueStore whether or not the file could be used, so the dynamic type is
// what tells the file store from the memory fallback. A null pointer also gives false.
bool IsSaveFile(const std::unique_ptr<KeyValueStore>& store) {
    return dynamic_cast<const SqliteStore*>(store.get()) != nullptr;
}

// Counts matches that do not overlap, since the search resumes after the whole match: "aa" is
// found twice in "aaaa". The part must not be empty, or the position would not advance and the
// loop would not end.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST(SaveFile, ProgressCarriesOverFromSessionToSession) {
    testing::TempFolder folder;
    // One report collects the messages of all three sessions, so the check at the end covers each
    // Open. Every block's closing brace destroys its store, which ends that session before the
    // next one starts.
    std::ostringstream report;
    {
        auto store = SqliteStore::Open(folder.path(), report);
        ASSERT_TRUE(IsSaveFile(store)) << report.str();
        store->SetInt("Coins", 10);
        store->SetInt("Level", 2);
        store->SetString("Outfit", "bride");
    }
    {
        auto store = SqliteStore::Open(folder.path(), report);
        EXPECT_EQ(store->GetInt("Coins"), 10);
        store->SetInt("Coins", 25);
        store->DeleteKey("Level");
    }
    auto store = SqliteStore::Open(folder.path(), report);
    EXPECT_EQ(store->GetInt("Coins"), 25);
    EXPECT_FALSE(store->HasKey("Level")) << "a delete in the second session came back";
    EXPECT_EQ(store->GetString("Outfit"), "bride");
    EXPECT_EQ(report.str(), "");
}

TEST(SaveFile, CreatesMissingDataFoldersAndUsesAWriteAheadJournal) {
    testing::TempFolder root;
    // Neither of the two folder levels exists yet, so Open has to create both.
    const auto folder = root / "nested" / "mother-runner";
    std::ostringstream report;
    auto store = SqliteStore::Open(folder, report);
    ASSERT_TRUE(IsSaveFile(store)) << report.str();
    store->SetInt("Coins", 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "save.db"));
    // A second connection sees only committed rows. Reading while the store is still open
    // therefore proves that SetInt commits before it returns, rather than when the store closes.
    test::RawDatabase raw(folder / "save.db");
    EXPECT_EQ(raw.Scalar("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM kv"), "1") << "the write was not committed when SetInt returned";
}

TEST(SaveFile, AKilledGameLosesNothingItHadSaved) {
    testing::TempFolder folder;
    // The pipe is made before the fork so that both processes hold its ends, and each then closes
    // the one it does not use.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The game: saves a few things, then keeps saving its level and says so after each save.
        ::close(pipeEnds[0]);
        std::ostringstream ignored;
        // The store is opened after the fork because an SQLite connection must not be carried from
        // a parent into its child.
        auto store = SqliteStore::Open(folder.path(), ignored);
        // _exit skips the destructors and exit handlers copied from the parent; otherwise the
        // child could remove the folder that the parent still has to inspect. The codes 2 and 3
        // tell the failures apart in the parent's message.
        if (!IsSaveFile(store)) ::_exit(2);
        store->SetString("Player", "Mother");
        store->SetFloat("Volume", 0.75f);
        store->SetInt("Doomed", 1);
        store->DeleteKey("Doomed");
        // The count is far more than the parent waits for, so the kill lands while the loop is
        // running or blocked on a full pipe.
        for (int level = 1; level <= 1'000'000; ++level) {
            store->SetInt("Level", level);
            // A level goes into the pipe only after SetInt has returned, so each number the parent
            // reads is one the store has promised to keep.
            if (::write(pipeEnds[1], &level, sizeof level) != sizeof level) ::_exit(3);
        }
        ::pause();
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    // Kill the moment level 50 is reported saved, while the child is in the middle of more writes.
    int saved = 0;
    // The read itself does the work, taking one level per pass until 50 arrives. If the child dies
    // early, read returns 0 and the loop ends, but only because the parent has closed its own
    // write end.
    while (saved < 50 && ::read(pipeEnds[0], &saved, sizeof saved) == sizeof saved) {
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with code " << WEXITSTATUS(status);
    ASSERT_EQ(saved, 50);

    std::ostringstream report;
    auto store = SqliteStore::Open(folder.path(), report);
    ASSERT_TRUE(IsSaveFile(store)) << report.str();
    EXPECT_EQ(report.str(), "") << "the killed game left a file that does not open cleanly";
    // The child may have saved level 51 or later before the signal reached it, so 50 is the lower
    // bound, not the exact value.
    EXPECT_GE(store->GetInt("Level"), 50) << "a level reported saved was lost";
    EXPECT_EQ(store->GetString("Player"), "Mother");
    EXPECT_EQ(store->GetFloat("Volume"), 0.75f);
    EXPECT_FALSE(store->HasKey("Doomed"));
}

TEST(SaveFile, AWriteTheFileRefusesIsKeptForThisRunAndReportedOnce) {
    testing::TempFolder folder;
    std::ostringstream report;
    // A short busy timeout makes a locked write fail almost at once instead of waiting for the
    // lock to clear.
    auto store = SqliteStore::Open(folder.path(), report, /*busyTimeoutMs=*/1);
    ASSERT_TRUE(IsSaveFile(store)) << report.str();
    store->SetInt("Gems", 1);

    // A second copy of the game holding the write lock makes every write fail as "locked".
    test::RawDatabase other(folder / "save.db");
    // BEGIN IMMEDIATE takes the write lock straight away, without changing any row.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), "");
    store->SetInt("Coins", 10);
    store->SetInt("Coins", 20);
    store->SetString("Outfit", "bride");
    store->DeleteKey("Gems");
    EXPECT_EQ(store->GetInt("Coins"), 20) << "the running game lost a value the file refused";
    EXPECT_EQ(store->GetString("Outfit"), "bride");
    EXPECT_FALSE(store->HasKey("Gems"));
    // Four writes were refused, yet only the first is reported, so a game that saves every frame
    // does not flood its log.
    EXPECT_EQ(Count(report.str(), "save: could not"), 1) << report.str();
    EXPECT_THAT(report.str(), HasSubstr("locked"));

    ASSERT_EQ(other.Exec("ROLLBACK"), "");
    store->SetInt("Coins", 30);
    // The earlier delete took Gems out of memory but not out of the file. This one must still
    // reach the file although the key already looks absent; the reopened store checks that.
    store->DeleteKey("Gems");
    EXPECT_EQ(Count(report.str(), "save: could not"), 1) << "a write after the lock was released failed";
    store.reset();
    auto reopened = SqliteStore::Open(folder.path(), report);
    EXPECT_EQ(reopened->GetInt("Coins"), 30);
    EXPECT_FALSE(reopened->HasKey("Gems"));
}

// The same value saved every frame must still reach the file once the file takes writes again.
TEST(SaveFile, ARepeatedWriteAfterAFailureReachesTheFile) {
    testing::TempFolder folder;
    std::ostringstream report;
    auto store = SqliteStore::Open(folder.path(), report, /*busyTimeoutMs=*/1);
    {
        test::RawDatabase other(folder / "save.db");
        ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), "");
        store->SetInt("Coins", 10);
    }
    // Memory already holds 10 from the refused write. Skipping this one because the value looks
    // unchanged would leave the file without Coins.
    store->SetInt("Coins", 10);
    store.reset();
    EXPECT_EQ(SqliteStore::Open(folder.path(), report)->GetInt("Coins"), 10);
}

TEST(SaveFile, EntriesThisGameNeverWritesAreSkippedNotFatal) {
    testing::TempFolder folder;
    {
        std::ostringstream report;
        auto store = SqliteStore::Open(folder.path(), report);
        store->SetInt("Coins", 7);
    }
    {
        test::RawDatabase raw(folder / "save.db");
        // Three rows that cannot be loaded: an unknown number in the second column, text where a
        // number belongs, and 5,000,000,000, which exceeds the int limit of 2,147,483,647.
        ASSERT_EQ(raw.Exec("INSERT INTO kv VALUES('FromTheFuture', 9, x'00');"
                           "INSERT INTO kv VALUES('IntAsText', 1, 'twelve');"
                           "INSERT INTO kv VALUES('TooBig', 1, 5000000000)"),
                  "");
    }
    std::ostringstream report;
    auto store = SqliteStore::Open(folder.path(), report);
    ASSERT_TRUE(IsSaveFile(store)) << report.str();
    EXPECT_EQ(store->GetInt("Coins"), 7);
    EXPECT_FALSE(store->HasKey("FromTheFuture"));
    EXPECT_EQ(store->GetInt("IntAsText", -1), -1);
    EXPECT_EQ(store->GetInt("TooBig", -1), -1);
    EXPECT_THAT(report.str(), HasSubstr("ignored 3 entries"));
    // Being ignored on load must not block the key: a new write replaces the bad row, and the next
    // session reads 12.
    store->SetInt("IntAsText", 12);
    store.reset();
    EXPECT_EQ(SqliteStore::Open(folder.path(), report)->GetInt("IntAsText"), 12);
}

struct NoPlaceCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the cases capture nothing.
    void (*prepare)(const std::filesystem::path& root);
    const char* folder;    // relative to the test's root
    const char* survivor;  // what was there and must still be there, relative to the root
};

class SaveFileWithNoPlace : public ::testing::TestWithParam<NoPlaceCase> {};

TEST_P(SaveFileWithNoPlace, FallsBackToMemoryAndSaysSo) {
    const NoPlaceCase& c = GetParam();
    testing::TempFolder root;
    c.prepare(root.path());
    std::ostringstream report;
    auto store = SqliteStore::Open(root / c.folder, report);
    // Open must return a usable store even when the path is blocked, so callers need no null
    // check.
    ASSERT_NE(store, nullptr);
    EXPECT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr) << "expected the in-memory fallback";
    EXPECT_THAT(report.str(), HasSubstr("memory"));
    EXPECT_THAT(report.str(), HasSubstr((root / c.folder).string()));
    store->SetInt("Coins", 4);
    EXPECT_EQ(store->GetInt("Coins"), 4);
    EXPECT_TRUE(std::filesystem::exists(root / c.survivor)) << "what stood in the way was removed";
}

// The name of each case becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFileWithNoPlace,
    ::testing::Values(
        NoPlaceCase{"FileWhereAParentFolderShouldBe",
                    [](const std::filesystem::path& root) { std::ofstream(root / "blocker") << "x"; },
                    "blocker/data", "blocker"},
        NoPlaceCase{"SaveFileIsAFolder",
                    [](const std::filesystem::path& root) {
                        // The folder sits exactly where the database file belongs. Naming the
                        // inner x as survivor also catches a store that empties the folder to make
                        // room.
                        std::filesystem::create_directories(root / "data/save.db/x");
                    },
                    "data", "data/save.db/x"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace engine
