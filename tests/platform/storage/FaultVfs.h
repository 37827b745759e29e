#pragma once

#include <sqlite3.h>

namespace quillon::testing {

// While alive, SQLite's default file system is a wrapper of the real one that injects one kind of
// fault, so that store tests can meet a full disk or missing permissions without mounts or root.
class FaultVfs {
public:
    enum class Fault {
        // Everything goes through to the real file system.
        None,
        // Writes fail with SQLITE_FULL and files cannot grow (shared memory included); new empty
        // files can still be made, as on a disk that is full.
        DiskFull,
        // Every file opens for reading only, as files without write permission do.
        ReadOnlyFiles,
        // Files that do not exist yet cannot be made, as in a folder without write permission.
        NoNewFiles,
    };

    explicit FaultVfs(Fault fault);
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Changes the fault, also for files already open through this wrapper.
    void Set(Fault fault);
    // How many calls the fault refused.
    int Refused() const;
};

}  // namespace quillon::testing
