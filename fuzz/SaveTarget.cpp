// The save store opened on arbitrary files: the main file and, optionally, a journal beside it.
//
// Input layout: byte 0 holds flags (1: a write-ahead journal follows, 2: a rollback journal
// follows), bytes 1-4 the main file's length (little-endian, cut to what is there), then the
// main file, then the journal(s), split in half when both are present. Inputs under five bytes
// are a main file alone. fuzz/MakeSaveSeeds.cpp writes seeds in this layout.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/platform/SqliteStore.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/SaveInput.h"
#include "fuzz/Scratch.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool RollbackMode(const std::string& file) {
    return file.size() < 20 || file[18] != 2 || file[19] != 2;
}

bool IsSaveFile(const engine::KeyValueStore& store) { return dynamic_cast<const engine::SqliteStore*>(&store); }

}  // namespace

int SaveFile(const std::uint8_t* data, std::size_t size) {
    const SaveInput input = SplitSaveInput(data, size);
    const fs::path folder = ScratchFolder() / "save";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    const fs::path main = folder / engine::SqliteStore::kFileName;
    WriteFile(main, input.main);
    if (input.wal) WriteFile(fs::path(main) += "-wal", *input.wal);
    if (input.journal) WriteFile(fs::path(main) += "-journal", *input.journal);

    std::ostringstream report;
    bool savedAll = false;
    {
        auto store = engine::SqliteStore::Open(folder, report, /*busyTimeoutMs=*/0);
        if (!store) Broken("Open returns a store");
        for (const char* key : {"Coins", "LevelNo", "Dress", "UnlockPercent_Stall", ""}) {
            (void)store->GetInt(key);
            (void)store->GetFloat(key);
            (void)store->GetString(key);
            (void)store->HasKey(key);
        }
        store->SetInt("Coins", 1234);
        store->SetString("Dress", "veil");
        store->SetFloat("UnlockPercent_Stall", 0.25f);
        store->DeleteKey("LevelNo");
        if (store->GetInt("Coins") != 1234 || store->GetString("Dress") != "veil" || store->HasKey("LevelNo")) {
            Broken("the running game reads back what it wrote, file or no file");
        }
        savedAll = IsSaveFile(*store) && report.str().find("could not") == std::string::npos;
    }

    // Nothing moved aside may differ from what was there: damaged files are evidence.
    const std::string text = report.str();
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("save.db.corrupt-", 0) != 0 || EndsWith(name, "-shm")) continue;
        if (text.find("kept at " + entry.path().string()) != std::string::npos) continue;  // a copy
        const std::string bytes = ReadBytes(entry.path());
        // An empty journal is one SQLite began while trying the file, moved along with it.
        if (EndsWith(name, "-wal")) {
            if (!bytes.empty() && bytes != input.wal.value_or("")) Broken("a journal moved aside keeps its bytes");
        } else if (EndsWith(name, "-journal")) {
            if (!bytes.empty() && bytes != input.journal.value_or("")) Broken("a journal moved aside keeps its bytes");
        } else if (bytes != input.main && !(input.journal && RollbackMode(input.main))) {
            // (A rollback-mode file's own hot journal is played into it before anything can
            // look at it; that is SQLite keeping such a file whole.)
            Broken("a save moved aside keeps its bytes");
        }
    }

    // What a healthy session saved is there at the next launch, and the file opens cleanly.
    if (savedAll) {
        std::ostringstream second;
        auto store = engine::SqliteStore::Open(folder, second, 0);
        if (!IsSaveFile(*store) || store->GetInt("Coins") != 1234 || store->GetString("Dress") != "veil" ||
            store->GetFloat("UnlockPercent_Stall") != 0.25f || store->HasKey("LevelNo")) {
            Broken("what a session saved without a reported failure is there at the next open");
        }
    }
    return 0;
}

}  // namespace fuzz
