// SQLite-backed save file: opening with checks and recovery from a corrupt file, the read mirror,
// and write-through with cached statements.
#include "engine/platform/SqliteStore.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <limits>
#include <span>
#include <system_error>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The `kind` column: which Get* a row answers to.
enum Kind : int { kIntKind = 1, kFloatKind = 2, kStringKind = 3 };

constexpr const char* kMemoryOnly =
    "progress is kept in memory for this run only and will be lost when the game quits.\n";

// Files SQLite keeps beside a database; they belong to it and move with it.
constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

bool IsCorruption(int resultCode) {
    const int primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Anything at this path, even a dangling link or something we may not stat, counts as taken.
bool Taken(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

fs::path WithSuffix(fs::path path, std::string_view suffix) {
    path += std::string(suffix);
    return path;
}

// Like rename(2), but fails with EEXIST rather than replacing the target: a file moved aside
// earlier must never be overwritten. Returns 0 or an errno value.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The filesystem lacks RENAME_NOREPLACE; a hard link refuses an existing target as well.
    if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()) == 0 ? 0 : errno;
    if (errno != EPERM && errno != EOPNOTSUPP) return errno;
    // No hard links either (FAT and the like): check, then rename, and accept the tiny race.
    if (Taken(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// False for a non-empty regular file that does not start like an SQLite database. Anything else
// (no file, an empty one, something that is not a file) is left for SQLite to judge.
bool MayBeDatabase(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0 || ec) return true;
    static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: the first 16 bytes
    char header[sizeof kMagic] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(header, sizeof header);
    return std::memcmp(header, kMagic, sizeof kMagic) == 0;
}

std::string LocalTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames `file`+suffix, for each of `suffixes` that exists, to <file>.corrupt-<stamp>[-N]+suffix,
// picking a name that neither `file` nor any companion has yet; the first suffix must exist.
// Returns the new name of `file`, or an empty path with `error` set.
fs::path MoveAside(const fs::path& file, std::span<const char* const> suffixes, std::string& error) {
    const std::string base = ".corrupt-" + LocalTimestamp();
    for (int n = 1; n <= 1000; ++n) {
        const fs::path target = WithSuffix(file, n == 1 ? base : base + "-" + std::to_string(n));
        bool free = !Taken(target);
        for (const char* companion : kCompanions) free = free && !Taken(WithSuffix(target, companion));
        if (!free) continue;

        bool taken = false;
        for (std::size_t i = 0; i < suffixes.size() && !taken; ++i) {
            const fs::path from = WithSuffix(file, suffixes[i]);
            if (i > 0 && !Taken(from)) continue;
            if (int err = RenameNoReplace(from, WithSuffix(target, suffixes[i]))) {
                taken = i == 0 && err == EEXIST;  // taken since we looked: try the next name
                if (taken) continue;
                error = i == 0 ? std::string(std::strerror(err))
                               : "moved " + WithSuffix(file, suffixes[0]).string() + " to " +
                                     WithSuffix(target, suffixes[0]).string() + " but not " + from.string() +
                                     ": " + std::strerror(err);
                return {};
            }
        }
        if (!taken) return target;
    }
    error = "no free name for it";
    return {};
}

// The first <file>.corrupt-<stamp>[-N] that neither it nor a companion of it is using; empty
// when there is none.
fs::path FreeAsideName(const fs::path& file) {
    const std::string base = ".corrupt-" + LocalTimestamp();
    for (int n = 1; n <= 1000; ++n) {
        const fs::path target = WithSuffix(file, n == 1 ? base : base + "-" + std::to_string(n));
        bool free = !Taken(target);
        for (const char* companion : kCompanions) free = free && !Taken(WithSuffix(target, companion));
        if (free) return target;
    }
    return {};
}

// A database and everything SQLite keeps beside it.
constexpr std::array<const char*, 4> kWholeSave = {"", "-wal", "-shm", "-journal"};

bool NonEmptyFile(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0 && !ec;
}

// How the main file says it journals: bytes 18 and 19 of the header are 2 in write-ahead mode.
enum class JournalMode { NoFile, WriteAhead, Rollback };

JournalMode JournalModeOf(const fs::path& file) {
    if (!NonEmptyFile(file)) return JournalMode::NoFile;
    unsigned char header[20] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(header), sizeof header);
    return header[18] == 2 && header[19] == 2 ? JournalMode::WriteAhead : JournalMode::Rollback;
}

std::uint32_t BigEndian32(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// Switching a new file to write-ahead mode writes its first page through a rollback journal;
// a game killed right then leaves a one-page file and a journal that holds no page and undoes
// the file's creation. Rolling that back loses nothing.
bool CreationJournal(const fs::path& file, const fs::path& journal) {
    static constexpr unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    unsigned char header[20] = {}, page[18] = {};
    std::ifstream(journal, std::ios::binary).read(reinterpret_cast<char*>(header), sizeof header);
    std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(page), sizeof page);
    const std::uint32_t pageSize = page[16] == 0 && page[17] == 1 ? 65536u : (std::uint32_t(page[16]) << 8 | page[17]);
    std::error_code ec;
    return std::memcmp(header, kMagic, sizeof kMagic) == 0 && BigEndian32(header + 8) == 0 &&
           BigEndian32(header + 16) == 0 && fs::file_size(file, ec) == pageSize && !ec;
}

// A write-ahead journal starts with one of two magic numbers (big-endian).
bool HasWalHeader(const fs::path& file) {
    unsigned char magic[4] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(magic), sizeof magic);
    const std::uint32_t value = BigEndian32(magic);
    return in && (value == 0x377f0682u || value == 0x377f0683u);
}

// Compared by bits: -0.0 written over 0.0 is a change that == would miss.
bool SameValue(const MemoryStore::Value& a, const MemoryStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty string is a value like any other.
    const char* data = text.data() ? text.data() : "";
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view{};
}

// Turns one row of kv into a value; false for rows this game never writes. A key that is not
// text (a damaged record) would never match the game's own key in a write or a delete.
bool ReadRow(sqlite3_stmt* row, MemoryStore::Value& value) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return false;
    const int type = sqlite3_column_type(row, 2);
    switch (sqlite3_column_int(row, 1)) {
        case kIntKind: {
            if (type != SQLITE_INTEGER) return false;
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
            value = static_cast<int>(v);
            return true;
        }
        case kFloatKind:
            // SQLite stores a NaN as NULL.
            if (type == SQLITE_NULL) {
                value = std::numeric_limits<float>::quiet_NaN();
                return true;
            }
            if (type != SQLITE_FLOAT) return false;
            value = static_cast<float>(sqlite3_column_double(row, 2));
            return true;
        case kStringKind:
            if (type != SQLITE_TEXT) return false;
            value = std::string(ColumnText(row, 2));
            return true;
        default:
            return false;
    }
}

// "file:" URI of `file` for SQLite, with the characters a URI gives meaning to escaped.
std::string FileUri(const fs::path& file, const char* query) {
    std::string uri = "file:";
    for (const char c : fs::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + query;
}

// Reads every usable row of `file` into `into` without writing anything; the number read, or -1
// when the file cannot be read at all.
int ReadOnlyCopy(const fs::path& file, MemoryStore& into) {
    if (!NonEmptyFile(file) || !MayBeDatabase(file)) return -1;
    // Read-only first; a folder that does not even allow the shared-memory index needs the file
    // read as immutable, which sees only what was checkpointed into it.
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = FileUri(file, query);
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        sqlite3_stmt* rows = nullptr;
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM kv", -1, &rows, nullptr);
        MemoryStore read;
        int count = 0;
        while (rc == SQLITE_OK && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
            MemoryStore::Value value;
            if (ReadRow(rows, value)) {
                read.Set(ColumnText(rows, 0), std::move(value));
                ++count;
            }
            rc = SQLITE_OK;
        }
        sqlite3_finalize(rows);
        sqlite3_close_v2(db);
        if (rc == SQLITE_DONE) {
            into = std::move(read);
            return count;
        }
    }
    return -1;
}

// An eighth of the room left on the disk of `folder`, in journal pages of 4 KB.
int JournalPagesFor(const fs::path& folder) {
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) != 0) return SqliteStore::kMostJournalPages;
    const unsigned long long pages = static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize / 8 / 4096;
    return static_cast<int>(std::clamp<unsigned long long>(pages, SqliteStore::kLeastJournalPages, SqliteStore::kMostJournalPages));
}

}  // namespace

void SqliteStore::CloseDb::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteStore::Finalize::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteStore::SqliteStore(std::filesystem::path path, std::ostream& report)
    : path_(std::move(path)), report_(report) {}

SqliteStore::~SqliteStore() {
    // The game is quitting: one last try for values that could not be saved while it ran.
    if (!put_) return;
    if (Flush()) {
        ReportRecovery();
    } else {
        report_ << "save: the game closes with " << unsaved_.size() << (clearPending_ ? " values and a new game" : " values")
                << " it could not save in " << path_.string() << "; the save holds what it held before them.\n";
    }
}

std::unique_ptr<KeyValueStore> SqliteStore::Open(const std::filesystem::path& folder) {
    return Open(folder, std::cerr);
}

std::unique_ptr<KeyValueStore> SqliteStore::Open(const std::filesystem::path& folder,
                                                 std::ostream& report, int busyTimeoutMs) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || folder.empty()) {
        report << "save: cannot create the data folder '" << folder.string() << "' ("
               << (ec ? ec.message() : "no folder given") << "); " << kMemoryOnly;
        return std::make_unique<MemoryStore>();
    }

    const fs::path file = folder / kFileName;
    std::unique_ptr<SqliteStore> store(new SqliteStore(file, report));
    std::string reason;
    Connection result = store->Connect(busyTimeoutMs, reason);

    if (result == Connection::Corrupt) {
        store.reset();  // closes without checkpointing, so the file keeps its bytes
        std::string error;
        const fs::path moved = MoveAside(file, kWholeSave, error);
        if (moved.empty()) {
            report << "save: " << file.string() << " is not a readable save (" << reason
                   << ") and could not be moved aside (" << error << "); it is left as it is and "
                   << kMemoryOnly;
            return std::make_unique<MemoryStore>();
        }
        report << "save: " << file.string() << " is not a readable save (" << reason
               << "); moved it to " << moved.string() << " and started a new save.\n";
        store.reset(new SqliteStore(file, report));
        result = store->Connect(busyTimeoutMs, reason);
    }

    if (result != Connection::Ready) {
        store.reset();
        // A save that cannot be written (a read-only folder, say) can often still be read: the
        // player keeps the progress made so far, and only this run's is at risk.
        auto memory = std::make_unique<MemoryStore>();
        const int read = result == Connection::Unavailable ? ReadOnlyCopy(file, *memory) : -1;
        report << "save: cannot use " << file.string() << " (" << reason << "); ";
        if (read > 0) report << "its " << read << " saved values are read, but new ";
        report << kMemoryOnly;
        return memory;
    }
    return store;
}

SqliteStore::Connection SqliteStore::Connect(int busyTimeoutMs, std::string& reason) {
    // SQLite opens a -wal it finds beside any file and rebuilds the -shm before it learns that
    // the file itself is no database; a foreign file is caught here without touching anything.
    if (!MayBeDatabase(path_)) {
        reason = "it is not an SQLite database";
        return Connection::Corrupt;
    }
    if (!SetAsideStrayJournals(reason)) return Connection::Unavailable;

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);  // a failed open still hands back a handle to close
    if (!raw) {
        reason = "out of memory";
        return Connection::Unavailable;
    }
    sqlite3* db = raw;
    const auto failed = [&](int code) {
        reason = sqlite3_errmsg(db);
        return IsCorruption(code) ? Connection::Corrupt : Connection::Unavailable;
    };
    if (rc != SQLITE_OK) return failed(rc);

    sqlite3_extended_result_codes(db, 1);
    // SQLite quietly opens a file it may not write read-only; every save would then fail.
    if (sqlite3_db_readonly(db, "main") == 1) {
        reason = "the file cannot be written";
        return Connection::Unavailable;
    }
    // Until the file passes its checks, closing must not checkpoint a journal into it: a file
    // that turns out corrupt is moved aside with exactly the bytes it had.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, busyTimeoutMs);

    // Reads every page, so a truncated or scribbled-over file is caught now rather than at the
    // first write in the middle of a level.
    {
        sqlite3_stmt* raw_check = nullptr;
        // The full check, not the quick one: a key index that no longer matches its table lets
        // a write add a second row beside the old one and a delete miss, without any error. A
        // save is a few pages, so the difference in time is nothing. The first problem found is
        // enough to name.
        rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &raw_check, nullptr);
        Statement check(raw_check);
        if (rc != SQLITE_OK) return failed(rc);
        rc = sqlite3_step(check.get());
        if (rc == SQLITE_ROW) {
            const std::string_view verdict = ColumnText(check.get(), 0);
            if (verdict != "ok") {
                reason = "integrity check: " + std::string(verdict);
                return Connection::Corrupt;
            }
        } else if (rc != SQLITE_DONE) {
            return failed(rc);
        }
    }

    // A kv table of another layout (a different program's file, an old format) is unusable:
    // INSERT OR REPLACE needs `key` to be the one primary key to replace rather than append.
    // Checked before anything is written, so that a file moved aside keeps its bytes.
    {
        sqlite3_stmt* raw_layout = nullptr;
        rc = sqlite3_prepare_v2(
            db,
            "SELECT (SELECT type FROM sqlite_schema WHERE name = 'kv' COLLATE NOCASE),"
            " (SELECT coalesce(sum(pk > 0) = 1 AND sum(pk = 1 AND lower(name) = 'key') = 1"
            "  AND sum(lower(name) IN ('kind', 'value')) = 2, 0) FROM pragma_table_info('kv'))",
            -1, &raw_layout, nullptr);
        Statement layout(raw_layout);
        if (rc == SQLITE_OK) rc = sqlite3_step(layout.get());
        if (rc != SQLITE_ROW) return failed(rc);
        const bool exists = sqlite3_column_type(layout.get(), 0) != SQLITE_NULL;
        if (exists && (ColumnText(layout.get(), 0) != "table" || sqlite3_column_int(layout.get(), 1) != 1)) {
            reason = "its kv table has a layout this game does not use";
            return Connection::Corrupt;
        }
    }

    // WAL with synchronous NORMAL: a crash of the game loses nothing committed, a power loss may
    // lose the last moments but leaves a consistent file. Neither failing makes the save unusable.
    sqlite3_stmt* raw_mode = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &raw_mode, nullptr);
    Statement mode(raw_mode);
    if (rc == SQLITE_OK) rc = sqlite3_step(mode.get());
    if (IsCorruption(rc)) return failed(rc);
    if (rc != SQLITE_ROW || ColumnText(mode.get(), 0) != "wal") {
        report_ << "save: " << path_.string() << " runs without a write-ahead journal ("
                << (rc == SQLITE_ROW ? "journal mode is " + std::string(ColumnText(mode.get(), 0))
                                     : std::string(sqlite3_errmsg(db)))
                << "); saving still works, but a power cut could damage the file.\n";
    }
    mode.reset();
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // On a small or nearly full disk the journal must not grow to fill it. Once folded, the
    // journal's file is written over from its start, so the room it holds stays the save's.
    sqlite3_wal_autocheckpoint(db, JournalPagesFor(path_.parent_path()));

    rc = sqlite3_exec(db,
                      "CREATE TABLE IF NOT EXISTS kv("
                      "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);

    const auto prepare = [&](const char* sql, Statement& into) {
        sqlite3_stmt* statement = nullptr;
        const int code =
            sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        into.reset(statement);
        return code;
    };
    Statement load;
    const std::pair<const char*, Statement*> statements[] = {
        {"INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?1, ?2, ?3)", &put_},
        {"DELETE FROM kv WHERE key = ?1", &delete_},
        {"DELETE FROM kv", &deleteAll_},
        {"SELECT key, kind, value, rowid FROM kv", &load},
    };
    for (auto [sql, into] : statements) {
        rc = prepare(sql, *into);
        if (rc == SQLITE_ERROR) {
            // The layout check passed, so something stranger is wrong with the table.
            reason = std::string("its kv table cannot be used: ") + sqlite3_errmsg(db);
            return Connection::Corrupt;
        }
        if (rc != SQLITE_OK) return failed(rc);
    }

    std::vector<long long> unreadableRows;
    while ((rc = sqlite3_step(load.get())) == SQLITE_ROW) {
        MemoryStore::Value value;
        if (ReadRow(load.get(), value)) {
            mirror_.Set(ColumnText(load.get(), 0), std::move(value));
        } else {
            unreadable_.emplace(ColumnText(load.get(), 0));
            unreadableRows.push_back(sqlite3_column_int64(load.get(), 3));
        }
    }
    if (rc != SQLITE_DONE) return failed(rc);
    load.reset();
    if (!unreadableRows.empty()) SetAsideUnreadable(unreadableRows);

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Connection::Ready;
}

void SqliteStore::SetAsideUnreadable(const std::vector<long long>& rows) {
    // The file is copied as it was, and then the entries are taken out of it: the copy is the
    // evidence, and the next launch finds a clean save instead of reporting (and copying) again.
    report_ << "save: ignored " << rows.size() << " entries of " << path_.string() << " that this game cannot read (";
    int listed = 0;
    for (const std::string& key : unreadable_) {
        if (listed == 5) {
            report_ << ", ...";
            break;
        }
        report_ << (listed++ ? ", " : "") << '\'' << key << '\'';
    }
    report_ << "); those keys read as their defaults";
    const fs::path copy = FreeAsideName(path_);
    const std::string copyName = copy.string();  // bound without a copy: must outlive the step
    sqlite3_stmt* raw = nullptr;
    int rc = copy.empty() ? SQLITE_ERROR : sqlite3_prepare_v2(db_.get(), "VACUUM INTO ?1", -1, &raw, nullptr);
    Statement vacuum(raw);
    if (rc == SQLITE_OK) rc = BindText(raw, 1, copyName);
    if (rc == SQLITE_OK) rc = sqlite3_step(raw);
    if (rc != SQLITE_DONE) {
        report_ << "; no copy of the file as it was could be kept ("
                << (copy.empty() ? "no free name" : sqlite3_errmsg(db_.get()))
                << "), so they stay in it until those keys are saved again.\n";
        return;
    }
    report_ << "; the file as it was is kept at " << copy.string();
    vacuum.reset();

    sqlite3* db = db_.get();
    sqlite3_stmt* rawDelete = nullptr;
    rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM kv WHERE rowid = ?1", -1, &rawDelete, nullptr);
    Statement remove(rawDelete);
    for (std::size_t i = 0; rc == SQLITE_OK && i < rows.size(); ++i) {
        rc = sqlite3_bind_int64(rawDelete, 1, rows[i]);
        if (rc == SQLITE_OK) rc = sqlite3_step(rawDelete) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
        sqlite3_reset(rawDelete);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        unreadable_.clear();
        report_ << ", and they are taken out of the save.\n";
    } else {
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        report_ << "; they stay in the save until those keys are saved again.\n";
    }
}

bool SqliteStore::SetAsideStrayJournals(std::string& reason) {
    // SQLite plays a hot rollback journal into whatever file it finds it beside, and silently
    // deletes a write-ahead journal it cannot use. A journal that does not belong to this save
    // would damage it or vanish; whatever it holds is kept under a new name instead.
    static constexpr std::array<const char*, 1> kRollback = {"-journal"};
    static constexpr std::array<const char*, 2> kWriteAhead = {"-wal", "-shm"};
    const JournalMode mode = JournalModeOf(path_);
    const fs::path journal = WithSuffix(path_, "-journal");
    const fs::path wal = WithSuffix(path_, "-wal");

    struct Stray {
        std::span<const char* const> parts;
        const char* why;
    };
    std::vector<Stray> strays;
    // A folder (or anything else but a file) where SQLite keeps a journal or its index makes
    // every write fail, for good: it is moved aside like a journal that does not belong. First,
    // so that moving a journal with its index below finds a file or nothing.
    for (const char* const& companion : kCompanions) {
        std::error_code ec;
        const fs::file_type type = fs::symlink_status(WithSuffix(path_, companion), ec).type();
        if (type == fs::file_type::not_found || type == fs::file_type::regular) continue;
        strays.push_back({std::span<const char* const>(&companion, 1),
                          type == fs::file_type::directory ? "a folder where the save keeps a file of its own"
                                                           : "something that is not a file where the save keeps one"});
    }
    // Beside an empty file, SQLite drops a rollback journal, and rightly: it holds the pages as
    // they were before a transaction, and before the first one there were none (a game killed
    // while creating its save leaves just that).
    if (mode == JournalMode::WriteAhead && NonEmptyFile(journal) && !CreationJournal(path_, journal)) {
        strays.push_back({kRollback, "a rollback journal, which this save does not use"});
    }
    if (NonEmptyFile(wal)) {
        if (mode == JournalMode::NoFile) {
            strays.push_back({kWriteAhead, "a write-ahead journal without the save it belongs to"});
        } else if (mode == JournalMode::Rollback) {
            strays.push_back({kWriteAhead, "a write-ahead journal beside a save that does not use one"});
        } else if (!HasWalHeader(wal)) {
            strays.push_back({kWriteAhead, "a damaged write-ahead journal"});
        }
    }
    for (const Stray& stray : strays) {
        const fs::path from = WithSuffix(path_, stray.parts[0]);
        std::string error;
        const fs::path moved = MoveAside(path_, stray.parts, error);
        if (moved.empty()) {
            reason = "found " + from.string() + ", " + stray.why + ", and could not move it aside: " + error;
            return false;
        }
        report_ << "save: found " << from.string() << ", " << stray.why << "; moved it to "
                << WithSuffix(moved, stray.parts[0]).string()
                << (mode == JournalMode::NoFile ? " and started a new save.\n" : " and kept the save as it is.\n");
    }
    return true;
}

int SqliteStore::GetInt(std::string_view key, int defaultValue) const {
    return mirror_.GetInt(key, defaultValue);
}

float SqliteStore::GetFloat(std::string_view key, float defaultValue) const {
    return mirror_.GetFloat(key, defaultValue);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return mirror_.GetString(key, defaultValue);
}

bool SqliteStore::HasKey(std::string_view key) const { return mirror_.HasKey(key); }

void SqliteStore::SetInt(std::string_view key, int value) { Put(key, value); }
void SqliteStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void SqliteStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

void SqliteStore::Put(std::string_view key, MemoryStore::Value value) {
    // Game code often saves the same value every frame; a commit per frame buys nothing. Only
    // safe while the file is known to hold what the mirror holds for this key.
    if (!unsaved_.contains(key) && !unreadable_.contains(key)) {
        if (const MemoryStore::Value* old = mirror_.Find(key); old && SameValue(*old, value)) return;
    }
    mirror_.Set(key, std::move(value));
    Save(key);
}

void SqliteStore::DeleteKey(std::string_view key) {
    if (!mirror_.HasKey(key) && !unsaved_.contains(key) && !unreadable_.contains(key)) return;
    mirror_.DeleteKey(key);
    Save(key);
}

void SqliteStore::DeleteAll() {
    mirror_.DeleteAll();
    unsaved_.clear();
    clearPending_ = true;
    if (Flush()) {
        unreadable_.clear();
        ReportRecovery();
    }
}

void SqliteStore::Save(std::string_view key) {
    if (auto it = unsaved_.find(key); it == unsaved_.end()) unsaved_.emplace(key);
    if (Flush()) ReportRecovery();
}

bool SqliteStore::Flush() {
    if (unsaved_.empty() && !clearPending_) return true;
    Failure failure;
    if (TryFlush(failure)) return true;
    // A full disk: the journal may hold most of the room there is. Folded into the file and cut
    // back to nothing, it gives that room back, and the same values are tried once more.
    if ((failure.code & 0xff) == SQLITE_FULL) {
        sqlite3_wal_autocheckpoint(db_.get(), kLeastJournalPages);
        if (sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK &&
            TryFlush(failure)) {
            return true;
        }
    }
    ReportWriteFailure(failure);
    return false;
}

bool SqliteStore::TryFlush(Failure& failure) {
    sqlite3* db = db_.get();
    // The usual case, one key: outside a transaction the statement commits on its own, saved
    // as soon as it returns. Earlier failures are retried together, all or nothing.
    const bool batch = clearPending_ || unsaved_.size() > 1;
    const auto fail = [&](int rc, std::string_view action) {
        // A failed bind leaves no message on the connection; a failed step does.
        failure = {rc, std::string(action), rc == SQLITE_TOOBIG ? sqlite3_errstr(rc) : sqlite3_errmsg(db)};
        return false;
    };
    if (batch) {
        const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "save a value");
    }
    int rc = clearPending_ ? Run(deleteAll_.get(), SQLITE_OK) : SQLITE_DONE;
    std::string_view action = "clear the save";
    for (auto it = unsaved_.begin(); rc == SQLITE_DONE && it != unsaved_.end(); ++it) {
        action = mirror_.Find(*it) ? "save a value" : "delete a value";
        rc = Write(*it);
    }
    bool ok = rc == SQLITE_DONE || fail(rc, action);
    if (batch) {
        if (ok) {
            rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            ok = rc == SQLITE_OK || fail(rc, "save a value");
        }
        // A failed statement may already have ended the transaction.
        if (!ok && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (!ok) return false;
    for (const std::string& key : unsaved_) unreadable_.erase(key);
    unsaved_.clear();
    clearPending_ = false;
    return true;
}

int SqliteStore::Write(const std::string& key) {
    const MemoryStore::Value* value = mirror_.Find(key);
    if (!value) return Run(delete_.get(), BindText(delete_.get(), 1, key));

    sqlite3_stmt* statement = put_.get();
    int rc = BindText(statement, 1, key);
    if (const int* i = std::get_if<int>(value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, kIntKind);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement, 3, *i);
    } else if (const float* f = std::get_if<float>(value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, kFloatKind);
        if (rc == SQLITE_OK) {
            rc = std::isnan(*f) ? sqlite3_bind_null(statement, 3) : sqlite3_bind_double(statement, 3, *f);
        }
    } else {
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, kStringKind);
        if (rc == SQLITE_OK) rc = BindText(statement, 3, std::get<std::string>(*value));
    }
    return Run(statement, rc);
}

int SqliteStore::Run(sqlite3_stmt* statement, int bindResult) {
    const int rc = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

void SqliteStore::ReportRecovery() {
    if (!failing_) return;
    failing_ = false;
    if (recoveryReported_) return;
    recoveryReported_ = true;
    report_ << "save: saving works again; what was kept in memory is in " << path_.string() << " now.\n";
}

void SqliteStore::SetFailureNotice(FailureNotice notice) { notice_ = std::move(notice); }

void SqliteStore::ReportWriteFailure(const Failure& failure) {
    failing_ = true;
    // A full disk fails every write from here on; one line says it, a line a frame would bury it.
    const bool first = reportedFailures_.empty();
    if (!reportedFailures_.insert(failure.code & 0xff).second) return;
    report_ << "save: could not " << failure.action << " (" << path_.string() << ": " << failure.message
            << "); the game carries on with it in memory and tries again at the next save."
            << " Further failures of this kind are not reported.\n";
    if (first && notice_) notice_((failure.code & 0xff) == SQLITE_FULL ? "the disk is full" : failure.message);
}

}  // namespace engine
