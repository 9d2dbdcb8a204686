// One game per data folder: two programs saving into one folder would write over each other's
// progress (the level counter went backwards). The first program holds a lock on the folder for
// as long as it runs; a second one learns who holds it and stops.
//
// The lock is the operating system's (flock on `save.db.lock`), so it goes with the program that
// held it, however it ends: a killed game leaves no stale lock behind. Where there are no file
// locks (the browser, some network file systems) the lock is skipped and every open succeeds.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DataFolderLock {
public:
    /// Name of the lock file inside the data folder.
    static constexpr const char* kFileName = "save.db.lock";

    /// Takes the lock on `folder` (made if needed). Returns nullopt when another program holds
    /// it, with `holder` set to its process id as that program wrote it ("" when unknown).
    /// A folder that cannot be locked at all is not refused: the save store says what it can
    /// and cannot do there.
    static std::optional<DataFolderLock> Acquire(const std::filesystem::path& folder, std::string& holder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    /// Releases the lock.
    ~DataFolderLock();

    /// False when the lock was skipped (no file locks here).
    bool held() const { return fd_ >= 0; }

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
