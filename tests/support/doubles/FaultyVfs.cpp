// Each file opened through the VFS is the system VFS's own file with our methods in front:
// the real one sits right behind our header in the same allocation.
#include "support/doubles/FaultyVfs.h"

#include <sqlite3.h>

namespace {

// What SQLite holds as its sqlite3_file. `base` must stay the first member, because Real casts the
// pointer SQLite passes in back to this struct.
struct FaultyFile {
    sqlite3_file base;
    sqlite3_file* real;
};

// Also tells whether the VFS is installed: null means it is not.
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs faultyVfs{};
// One count shared by all files opened through this VFS, so the numbering follows the order of
// operations across the database and its journals.
int64_t count = 0;
int64_t failed = 0;
int64_t firstFailing = 0;
int64_t lastFailing = 0;
FaultyVfs::Fault fault = FaultyVfs::Fault::IoError;

enum class Op { Read, Write, Sync, Truncate, Lock };

// The code the operation fails with, or SQLITE_OK to let it run.
int Fail(Op op) {
    // Counted before the fault kind is looked at, so operations the fault lets through use up
    // numbers too. With DiskFull armed for operation 17 alone, a read that comes 17th succeeds and
    // nothing fails at all.
    ++count;
    if (firstFailing == 0 || count < firstFailing || count > lastFailing) return SQLITE_OK;
    // A full disk refuses only what needs room; another process's lock only a lock.
    const bool writes = op == Op::Write || op == Op::Truncate;
    if (fault == FaultyVfs::Fault::DiskFull && !writes) return SQLITE_OK;
    if (fault == FaultyVfs::Fault::Busy && op != Op::Lock) return SQLITE_OK;
    ++failed;
    if (fault == FaultyVfs::Fault::DiskFull) return SQLITE_FULL;
    if (fault == FaultyVfs::Fault::Busy) return SQLITE_BUSY;
    // Only IoError gets this far; each operation reports its own extended I/O code.
    switch (op) {
    case Op::Read: return SQLITE_IOERR_READ;
    case Op::Write: return SQLITE_IOERR_WRITE;
    case Op::Sync: return SQLITE_IOERR_FSYNC;
    case Op::Truncate: return SQLITE_IOERR_TRUNCATE;
    case Op::Lock: return SQLITE_IOERR_LOCK;
    }
    return SQLITE_IOERR;
}

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<FaultyFile*>(file)->real; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    if (const int rc = Fail(Op::Read)) return rc;
    return Real(f)->pMethods->xRead(Real(f), buf, amount, offset);
}
int Write(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    // A failed write returns before the real file is touched, so nothing of it reaches the disk,
    // not even a part.
    if (const int rc = Fail(Op::Write)) return rc;
    return Real(f)->pMethods->xWrite(Real(f), buf, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int rc = Fail(Op::Truncate)) return rc;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (const int rc = Fail(Op::Sync)) return rc;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) {
    if (const int rc = Fail(Op::Lock)) return rc;
    return Real(f)->pMethods->xLock(Real(f), level);
}
// Unlocking is neither counted nor failed, so a Busy fault can refuse a lock but never keeps one
// from being released.
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
// The shared-memory calls, which WAL mode uses, go straight through: locks taken by ShmLock are
// not counted and a Busy fault does not affect them.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
// Pages reached through memory mapping bypass Read, so they do not count as reads.
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), offset, p); }

// Version 3 methods; a real file of an older version never gets here (the unix VFS is 3).
const sqlite3_io_methods methods = {
    3, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl, SectorSize,
    DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = reinterpret_cast<FaultyFile*>(file);
    // The real file starts right after our header, in the extra space that szOsFile makes SQLite
    // allocate.
    self->real = reinterpret_cast<sqlite3_file*>(self + 1);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so it must be null
    // until the real file is known to need closing.
    self->base.pMethods = nullptr;
    const int rc = realVfs->xOpen(realVfs, name, self->real, flags, outFlags);
    // Follows the real file's pMethods rather than `rc`: if a failed open still left methods set,
    // our Close has to run to pass the close on.
    if (self->real->pMethods) self->base.pMethods = &methods;
    return rc;
}

// The calls from here on work on the VFS rather than an open file and are not counted. They pass
// realVfs in place of our own pointer, since the real functions expect their own VFS object.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return realVfs->xDelete(realVfs, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return realVfs->xAccess(realVfs, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return realVfs->xFullPathname(realVfs, name, n, out); }
void* DlOpen(sqlite3_vfs*, const char* name) { return realVfs->xDlOpen(realVfs, name); }
void DlError(sqlite3_vfs*, int n, char* out) { realVfs->xDlError(realVfs, n, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return realVfs->xDlSym(realVfs, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { realVfs->xDlClose(realVfs, handle); }
int Randomness(sqlite3_vfs*, int n, char* out) { return realVfs->xRandomness(realVfs, n, out); }
int Sleep(sqlite3_vfs*, int micro) { return realVfs->xSleep(realVfs, micro); }
int CurrentTime(sqlite3_vfs*, double* out) { return realVfs->xCurrentTime(realVfs, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return realVfs->xGetLastError(realVfs, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return realVfs->xCurrentTimeInt64(realVfs, out); }

} // namespace

void FaultyVfs::Install() {
    // A second install would find this VFS as the default and wrap it around itself, so every call
    // would recurse without end.
    if (realVfs) return;
    realVfs = sqlite3_vfs_find(nullptr);
    faultyVfs = sqlite3_vfs{};
    // Version 2 is the one that adds xCurrentTimeInt64; the system call hooks of version 3 are not
    // provided.
    faultyVfs.iVersion = 2;
    // Room for our header plus whatever the real VFS needs for its own file, which Open places
    // behind it.
    faultyVfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + realVfs->szOsFile;
    faultyVfs.mxPathname = realVfs->mxPathname;
    faultyVfs.zName = "tessavoy-faulty";
    faultyVfs.xOpen = Open;
    faultyVfs.xDelete = Delete;
    faultyVfs.xAccess = Access;
    faultyVfs.xFullPathname = FullPathname;
    faultyVfs.xDlOpen = DlOpen;
    faultyVfs.xDlError = DlError;
    faultyVfs.xDlSym = DlSym;
    faultyVfs.xDlClose = DlClose;
    faultyVfs.xRandomness = Randomness;
    faultyVfs.xSleep = Sleep;
    faultyVfs.xCurrentTime = CurrentTime;
    faultyVfs.xGetLastError = GetLastError;
    faultyVfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes it the default, so connections opened without naming a VFS go through it.
    sqlite3_vfs_register(&faultyVfs, 1);
    Disarm();
}

// Connections opened through this VFS must be closed first, because the forwarding functions go
// through realVfs, which is null afterwards. Disarm also sets the counts to zero, so Count and
// Failed have to be read before this.
void FaultyVfs::Uninstall() {
    if (!realVfs) return;
    Disarm();
    sqlite3_vfs_unregister(&faultyVfs);
    // The real VFS was never unregistered; registering it again with 1 just makes it the default
    // once more.
    sqlite3_vfs_register(realVfs, 1);
    realVfs = nullptr;
}

void FaultyVfs::Arm(int64_t first, Fault kind, int64_t last) {
    count = 0;
    failed = 0;
    firstFailing = first;
    // A `last` below `first`, such as the default 0, means a single operation: Arm(17, DiskFull)
    // gives the range 17 to 17, while Arm(5, IoError, 8) fails operations 5 to 8.
    lastFailing = last < first ? first : last;
    fault = kind;
}

int64_t FaultyVfs::Count() { return count; }

int64_t FaultyVfs::Failed() { return failed; }
