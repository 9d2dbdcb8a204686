// A disk that fills up on command: an SQLite file system, installed as the default for as long
// as the object lives, that passes everything through to the real one except that, while full,
// every write and every growth fails with "database or disk is full". It can also leave room for
// only so much write-ahead journal, as a small disk does when the journal is all that grows.
#pragma once

#include <sqlite3.h>

namespace reliability {

class FaultyDisk {
public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    void SetFull(bool full);
    /// Writes to a write-ahead journal past `bytes` fail as on a full disk; -1 for no limit.
    void SetJournalRoom(long long bytes);
    /// Writes refused since the disk was made.
    int refusedWrites() const;
};

}  // namespace reliability
