/*
 * Wraps SQLite's default file system and makes chosen calls fail or open read-only, depending on
 * the current fault. The constructor copies the real VFS table, replaces xOpen and registers the
 * copy as the default. Open then gives each file a method table whose functions find the real file
 * behind the wrapper and forward to it. SQLite calls plain functions, so they all share a single
 * State, and only one FaultVfs may be alive at a time.
 */
#include "platform/storage/FaultVfs.h"

#include <cstring>

namespace quillon::testing {
namespace {

struct State {
    sqlite3_vfs* Real = nullptr;
    sqlite3_vfs Wrapper{};
    FaultVfs::Fault Fault = FaultVfs::Fault::DiskFull;
    // Also counts opens that were turned into read-only ones, even though those may go on to
    // succeed.
    int Refused = 0;
};

State& S() {
    // The static outlives each FaultVfs, so the Wrapper address handed to SQLite stays valid.
    static State state;
    return state;
}

// Our file header; the real file's structure follows it in the same allocation.
struct FaultFile {
    // Has to be the first member: SQLite sees only a sqlite3_file and reads pMethods through it.
    sqlite3_file Base;
    // The real file starts right after this header, at byte 8 where pointers take 8 bytes. The
    // constructor enlarges szOsFile by the same amount to make room.
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* RealOf(sqlite3_file* file) { return reinterpret_cast<FaultFile*>(file)->Real(); }

int Refuse(int code) {
    ++S().Refused;
    return code;
}

bool Full() { return S().Fault == FaultVfs::Fault::DiskFull; }

int Close(sqlite3_file* f) { return RealOf(f)->pMethods->xClose(RealOf(f)); }
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return RealOf(f)->pMethods->xRead(RealOf(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // The fault is looked up on each call, which is how Set reaches files that are already open.
    if (Full()) return Refuse(SQLITE_FULL);
    return RealOf(f)->pMethods->xWrite(RealOf(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return RealOf(f)->pMethods->xTruncate(RealOf(f), size); }
int Sync(sqlite3_file* f, int flags) { return RealOf(f)->pMethods->xSync(RealOf(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return RealOf(f)->pMethods->xFileSize(RealOf(f), size); }
int Lock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xLock(RealOf(f), level); }
int Unlock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xUnlock(RealOf(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) {
    // Growing a file ahead of writes is a write too.
    if (Full() && op == SQLITE_FCNTL_SIZE_HINT) return Refuse(SQLITE_FULL);
    return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // Shared memory lives in a file: a full disk cannot make it.
    if (Full() && extend) return Refuse(SQLITE_FULL);
    return RealOf(f)->pMethods->xShmMap(RealOf(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return RealOf(f)->pMethods->xFetch(RealOf(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return RealOf(f)->pMethods->xUnfetch(RealOf(f), offset, page);
}

// Entries are positional and must follow the order of sqlite3_io_methods. The leading 3 is the
// interface version, which lets SQLite use the shared memory and Fetch entries, so the real file's
// table has to provide those too.
const sqlite3_io_methods METHODS = {
    3,          Close,    Read,   Write,   Truncate,   Sync,     FileSize, Lock,   Unlock, CheckReservedLock,
    FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    State& s = S();
    auto* wrapper = reinterpret_cast<FaultFile*>(file);
    // A null pMethods tells SQLite not to call xClose, which matters when the open is refused
    // below before the real file exists.
    wrapper->Base.pMethods = nullptr;
    if (s.Fault == FaultVfs::Fault::ReadOnlyFiles && (flags & SQLITE_OPEN_READWRITE)) {
        // CREATE has to go along with READWRITE, because SQLite allows it only in that
        // combination.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        ++s.Refused;
    }
    // SQLite passes a null name for temporary files; those go straight to the real file system.
    if (s.Fault == FaultVfs::Fault::NoNewFiles && name && (flags & SQLITE_OPEN_CREATE)) {
        int exists = 0;
        s.Real->xAccess(s.Real, name, SQLITE_ACCESS_EXISTS, &exists);
        if (!exists) return Refuse(SQLITE_CANTOPEN);
    }
    const int rc = s.Real->xOpen(s.Real, name, wrapper->Real(), flags, outFlags);
    // Depends on the real pMethods and not on rc: after a failed open that still set it, SQLite
    // calls xClose, which then has to reach the real file.
    if (wrapper->Real()->pMethods) wrapper->Base.pMethods = &METHODS;
    return rc;
}

}  // namespace

FaultVfs::FaultVfs(Fault fault) {
    State& s = S();
    // Has to come before the registration below, while the default is still the real file system.
    s.Real = sqlite3_vfs_find(nullptr);
    s.Fault = fault;
    s.Refused = 0;
    s.Wrapper = *s.Real;
    s.Wrapper.zName = "quillon-fault";
    s.Wrapper.szOsFile = static_cast<int>(sizeof(FaultFile)) + s.Real->szOsFile;
    s.Wrapper.xOpen = Open;
    // The copied link belongs to SQLite's own list of file systems; registering sets a new one.
    s.Wrapper.pNext = nullptr;
    sqlite3_vfs_register(&s.Wrapper, 1);
}

FaultVfs::~FaultVfs() {
    State& s = S();
    sqlite3_vfs_unregister(&s.Wrapper);
    // Registering a known VFS again with 1 makes it the default once more.
    sqlite3_vfs_register(s.Real, 1);
}

void FaultVfs::Set(Fault fault) { S().Fault = fault; }

int FaultVfs::Refused() const { return S().Refused; }

}  // namespace quillon::testing
