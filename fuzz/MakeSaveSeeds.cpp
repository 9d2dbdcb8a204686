// Writes seed inputs for the save target (layout in SaveInput.h): saves as this game leaves
// them after a clean quit and after a kill, one with entries it cannot read, one of another
// program, and a stray rollback journal.
//
//   make_save_seeds OUTPUT_FOLDER
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/platform/SqliteStore.h"
#include "fuzz/SaveInput.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<std::string> ReadIfThere(const fs::path& file) {
    if (!fs::exists(file)) return std::nullopt;
    return ReadBytes(file);
}

void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::cerr << "make_save_seeds: " << sql << ": " << (error ? error : "failed") << '\n';
        std::exit(1);
    }
}

// A folder with a save as the game writes it.
fs::path GameSave(const fs::path& work, const std::string& name) {
    const fs::path folder = work / name;
    fs::remove_all(folder);
    std::ostringstream report;
    auto store = engine::SqliteStore::Open(folder, report);
    store->SetInt("Coins", 2500);
    store->SetInt("LevelNo", 3);
    store->SetInt("SubLvlNo3", 1);
    store->SetFloat("UnlockPercent_Bakery", 0.4f);
    store->SetString("PreviousSkirt", "Lace");
    return folder;
}

// An empty folder for a save the game never wrote.
fs::path EmptyFolder(const fs::path& work, const std::string& name) {
    const fs::path folder = work / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Opens the folder's save with SQLite alone; closing leaves the journal if `keepJournal`.
sqlite3* Raw(const fs::path& folder, bool keepJournal) {
    sqlite3* db = nullptr;
    sqlite3_open((folder / "save.db").c_str(), &db);
    if (keepJournal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return db;
}

// Runs `sql` on the folder's save as another program would, and closes it cleanly.
fs::path Written(const fs::path& folder, const char* sql) {
    sqlite3* db = Raw(folder, false);
    Exec(db, sql);
    sqlite3_close(db);
    return folder;
}

void Keep(const fs::path& out, const std::string& name, const fs::path& folder) {
    fuzz::SaveInput input;
    input.main = ReadBytes(folder / "save.db");
    input.wal = ReadIfThere(folder / "save.db-wal");
    input.journal = ReadIfThere(folder / "save.db-journal");
    std::ofstream(out / name, std::ios::binary) << fuzz::JoinSaveInput(input);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_save_seeds OUTPUT_FOLDER\n";
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path work = out / ".work";
    fs::create_directories(work);

    Keep(out, "clean-quit", GameSave(work, "clean"));

    {
        const fs::path folder = GameSave(work, "killed");
        sqlite3* db = Raw(folder, true);
        Exec(db, "INSERT OR REPLACE INTO kv VALUES('Coins', 1, 2600); INSERT OR REPLACE INTO kv VALUES('VisibleLevelId', 1, 9)");
        // Copied while the connection is open: what a killed game leaves behind.
        Keep(out, "killed-with-journal", folder);
        sqlite3_close(db);
    }
    Keep(out, "unreadable-entries",
         Written(GameSave(work, "unreadable"),
                 "INSERT OR REPLACE INTO kv VALUES('Coins', 1, 'lots'); INSERT OR REPLACE INTO kv VALUES('Odd', 7, x'00ff')"));
    Keep(out, "another-program",
         Written(EmptyFolder(work, "foreign"),
                 "CREATE TABLE kv(a, b); INSERT INTO kv VALUES(1, 2); CREATE TABLE scores(name TEXT, points INT)"));
    {
        // A rollback journal in the middle of a transaction, beside the game's own save.
        const fs::path source = EmptyFolder(work, "rollback");
        sqlite3* db = Raw(source, false);
        Exec(db, "PRAGMA journal_mode=DELETE; PRAGMA cache_size=1; CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
        Exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                 "INSERT INTO kv SELECT 'Key' || i, 1, i FROM n");
        Exec(db, "BEGIN; UPDATE kv SET kind = 3, value = printf('%.300c', 'x')");
        const std::string journal = ReadBytes(source / "save.db-journal");
        Exec(db, "ROLLBACK");
        sqlite3_close(db);
        const fs::path folder = GameSave(work, "stray-journal");
        std::ofstream(folder / "save.db-journal", std::ios::binary) << journal;
        Keep(out, "stray-rollback-journal", folder);
    }
    fs::remove_all(work);
    return 0;
}
