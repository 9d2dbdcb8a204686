// The pass-through file system behind FaultyDisk.
#include "FaultyDisk.h"

#include <atomic>
#include <cstring>

namespace reliability {
namespace {

// Registers an SQLite VFS that forwards calls to the default one found before it and answers some
// writes with SQLITE_FULL instead. For a file opened through it, Open puts a small header of ours
// in front of the real handle and installs kMethods, so later calls on that file reach the
// wrappers here, which unwrap the handle and pass it on. Write and Truncate alone consult the
// shared limits, which the FaultyDisk methods set. Those globals exist once per process, so one
// FaultyDisk can be in use at a time.
sqlite3_vfs* g_real = nullptr;
std::atomic<bool> g_full{false};
// Counts refused calls, not bytes: a write that is tried again and refused again counts twice.
std::atomic<int> g_refused{0};
// The highest end offset a journal write may reach, in bytes; a negative value means no limit.
std::atomic<long long> g_journalRoom{-1};

// Our file: the real one's handle follows it in the same allocation.
struct File {
    // Must stay the first member: SQLite holds a pointer to it, and Of casts that pointer back to
    // the whole File.
    sqlite3_file base;
    bool journal;  // a write-ahead journal
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

int Refuse() {
    ++g_refused;
    return SQLITE_FULL;
}

int Close(sqlite3_file* f) { return Of(f)->real()->pMethods->xClose(Of(f)->real()); }
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Of(f)->real()->pMethods->xRead(Of(f)->real(), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (g_full) return Refuse();
    // Read once, so both comparisons see the same limit even if another thread changes it. What
    // counts is where the write ends, not how much was written in total: with room 49152, 4096
    // bytes at offset 45056 end exactly at the limit and pass, while the same bytes at 49152 are
    // refused. A journal started over from its beginning therefore has its room back.
    const long long room = g_journalRoom;
    if (Of(f)->journal && room >= 0 && offset + amount > room) return Refuse();
    return Of(f)->real()->pMethods->xWrite(Of(f)->real(), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    sqlite3_int64 now = 0;
    // Only growth needs space, so shrinking still works on a full disk: with 8192 bytes in the
    // file, a truncate to 4096 passes and one to 12288 is refused.
    if (g_full && Of(f)->real()->pMethods->xFileSize(Of(f)->real(), &now) == SQLITE_OK && size > now) return Refuse();
    return Of(f)->real()->pMethods->xTruncate(Of(f)->real(), size);
}
int Sync(sqlite3_file* f, int flags) { return Of(f)->real()->pMethods->xSync(Of(f)->real(), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Of(f)->real()->pMethods->xFileSize(Of(f)->real(), size); }
int Lock(sqlite3_file* f, int level) { return Of(f)->real()->pMethods->xLock(Of(f)->real(), level); }
int Unlock(sqlite3_file* f, int level) { return Of(f)->real()->pMethods->xUnlock(Of(f)->real(), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Of(f)->real()->pMethods->xCheckReservedLock(Of(f)->real(), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Of(f)->real()->pMethods->xFileControl(Of(f)->real(), op, arg);
}
int SectorSize(sqlite3_file* f) { return Of(f)->real()->pMethods->xSectorSize(Of(f)->real()); }
int DeviceCharacteristics(sqlite3_file* f) {
    return Of(f)->real()->pMethods->xDeviceCharacteristics(Of(f)->real());
}
int ShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
    return Of(f)->real()->pMethods->xShmMap(Of(f)->real(), page, pageSize, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Of(f)->real()->pMethods->xShmLock(Of(f)->real(), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Of(f)->real()->pMethods->xShmBarrier(Of(f)->real()); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Of(f)->real()->pMethods->xShmUnmap(Of(f)->real(), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Of(f)->real()->pMethods->xFetch(Of(f)->real(), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return Of(f)->real()->pMethods->xUnfetch(Of(f)->real(), offset, p);
}

// The leading 3 is the interface version, which tells SQLite that the shared-memory and
// Fetch/Unfetch entries are present. The wrappers call the real file's entries unchecked, so its
// table must offer them too.
const sqlite3_io_methods kMethods = {
    3,        Close,       Read,        Write,    Truncate,   Sync,     FileSize,
    Lock,     Unlock,      CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics,
    ShmMap,   ShmLock,     ShmBarrier,  ShmUnmap, Fetch,      Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = Of(f);
    std::memset(file, 0, sizeof(File));
    // The real VFS gets itself as the first argument, not g_vfs, because it may look up its own
    // data there.
    const int rc = g_real->xOpen(g_real, name, file->real(), flags, outFlags);
    // SQLite calls xClose only on files whose methods are set; a failed real open leaves none.
    file->base.pMethods = file->real()->pMethods ? &kMethods : nullptr;
    file->journal = (flags & SQLITE_OPEN_WAL) != 0;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) { return g_real->xDelete(g_real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return g_real->xFullPathname(g_real, name, n, out); }
void* DlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void DlError(sqlite3_vfs*, int n, char* out) { g_real->xDlError(g_real, n, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return g_real->xDlSym(g_real, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { g_real->xDlClose(g_real, handle); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int Sleep(sqlite3_vfs*, int micros) { return g_real->xSleep(g_real, micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError(g_real, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

sqlite3_vfs g_vfs;

}  // namespace

FaultyDisk::FaultyDisk() {
    sqlite3_initialize();
    // Has to come before the registration below: afterwards the default would be g_vfs itself, and
    // its calls would recurse without end.
    g_real = sqlite3_vfs_find(nullptr);
    g_full = false;
    g_refused = 0;
    g_journalRoom = -1;
    g_vfs = {};
    g_vfs.iVersion = 2;
    // SQLite allocates this many bytes per file, so it must cover our header and the real handle
    // behind it; a 16-byte File before a 120-byte handle would ask for 136.
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    g_vfs.mxPathname = g_real->mxPathname;
    g_vfs.zName = "faulty-disk";
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    g_vfs.xDlOpen = DlOpen;
    g_vfs.xDlError = DlError;
    g_vfs.xDlSym = DlSym;
    g_vfs.xDlClose = DlClose;
    g_vfs.xRandomness = Randomness;
    g_vfs.xSleep = Sleep;
    g_vfs.xCurrentTime = CurrentTime;
    g_vfs.xGetLastError = GetLastError;
    g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&g_vfs, /*makeDflt=*/1);
}

FaultyDisk::~FaultyDisk() {
    // SQLite keeps a pointer to g_vfs rather than a copy, so it is a static object and is taken
    // off the list here.
    sqlite3_vfs_unregister(&g_vfs);
    g_full = false;
    g_journalRoom = -1;
}

void FaultyDisk::SetFull(bool full) { g_full = full; }

void FaultyDisk::SetJournalRoom(long long bytes) { g_journalRoom = bytes; }

int FaultyDisk::refusedWrites() const { return g_refused; }

}  // namespace reliability
