// The save file: a key-value store kept in `save.db` (SQLite) in the data folder, with every
// write committed as it is made, so a crash of the game loses nothing it had saved.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MemoryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Reads come from an in-memory mirror loaded at open; writes update the mirror and go straight
/// through to the file (WAL journal, synchronous NORMAL). A write the file refuses (disk full,
/// read-only, locked) is reported once per kind of failure and kept in the mirror; every later
/// write, and closing the store, tries again to save all such values, all or nothing. On a full
/// disk the journal is first folded into the file and cut back, which gives its room back.
class SqliteStore final : public KeyValueStore {
public:
    /// Name of the save file inside the data folder.
    static constexpr const char* kFileName = "save.db";
    /// How long a write waits for another process holding the file, in milliseconds.
    static constexpr int kDefaultBusyTimeoutMs = 1000;

    /// Opens `folder`/save.db, creating the folder and the file as needed. Never null, never throws.
    /// A file that is not a usable save (garbage, truncated, foreign schema, failing its check) is
    /// renamed to save.db.corrupt-YYYYMMDD-HHMMSS[-N] (with its -wal/-shm/-journal companions),
    /// never overwritten, and a fresh save is started. A journal that does not belong to the file
    /// (a rollback journal beside this write-ahead save, a write-ahead journal without its save,
    /// or one with a damaged header) is moved aside alone under the same kind of name, and a file
    /// holding entries this game cannot read is copied aside before anything overwrites them.
    /// When no file can be used at all, the
    /// result is a MemoryStore and progress lasts for this run only. Every such event is written
    /// to `report`, which must outlive the store: later write failures go there too.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& folder,
                                               std::ostream& report,
                                               int busyTimeoutMs = kDefaultBusyTimeoutMs);
    /// Same, reporting to stderr.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& folder);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    /// The file this store writes to.
    const std::filesystem::path& Path() const { return path_; }

    /// Called once, at the first write the file refuses, with what is wrong in a player's words
    /// ("the disk is full"): for a notice on screen. The store keeps trying either way.
    using FailureNotice = std::function<void(std::string_view what)>;
    void SetFailureNotice(FailureNotice notice);

    /// Pages the write-ahead journal may grow to before it is folded into the file: SQLite's
    /// 1000 (4 MB) where the disk has room, down to the least when it has little (an eighth of
    /// the free room at open), and the least after the disk has once been found full. Folding
    /// costs a flush to the disk, so it is not done more often than the room asks for.
    static constexpr int kMostJournalPages = 1000;
    static constexpr int kLeastJournalPages = 16;

private:
    enum class Connection { Ready, Corrupt, Unavailable };

    SqliteStore(std::filesystem::path path, std::ostream& report);

    Connection Connect(int busyTimeoutMs, std::string& reason);
    bool SetAsideStrayJournals(std::string& reason);
    void SetAsideUnreadable(const std::vector<long long>& rows);
    void Put(std::string_view key, MemoryStore::Value value);
    struct Failure {
        int code = 0;          // SQLite's result code
        std::string action;    // "save a value"
        std::string message;
    };

    // Marks `key` as unsaved and flushes.
    void Save(std::string_view key);
    // Writes every unsaved key (and a pending clear); false, with everything still unsaved and
    // the failure reported, when the file refused even after giving back the journal's room.
    bool Flush();
    bool TryFlush(Failure& failure);
    // Writes the mirror's value of `key` to the file, or deletes the row when the mirror has
    // none; SQLite's result code (SQLITE_DONE when saved).
    int Write(const std::string& key);
    int Run(sqlite3_stmt* statement, int bindResult);
    void ReportWriteFailure(const Failure& failure);
    void ReportRecovery();

    struct CloseDb { void operator()(sqlite3* db) const; };
    struct Finalize { void operator()(sqlite3_stmt* statement) const; };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

    std::filesystem::path path_;
    std::ostream& report_;
    MemoryStore mirror_;
    // Declared before the statements so that they are finalized before the connection closes.
    std::unique_ptr<sqlite3, CloseDb> db_;
    Statement put_;
    Statement delete_;
    Statement deleteAll_;
    std::set<int> reportedFailures_;  // primary SQLite result codes already reported
    // Keys whose latest write or delete has not reached the file yet.
    std::set<std::string, std::less<>> unsaved_;
    // Keys of rows skipped at load: the file holds something under them that the mirror lacks.
    std::set<std::string, std::less<>> unreadable_;
    bool clearPending_ = false;      // a DeleteAll that has not reached the file yet
    bool failing_ = false;           // the last write to the file failed
    bool recoveryReported_ = false;
    FailureNotice notice_;
};

}  // namespace engine
