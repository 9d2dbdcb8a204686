// A disk that fills up on command: an SQLite file system, installed as the default for as long
// as the object lives, that passes everything through to the real one except that, while full,
// every write and every growth fails with "database or disk is full".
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
    /// Writes refused since the disk was made.
    int refusedWrites() const;
};

}  // namespace reliability
