// A SQLite VFS over the system's own that fails chosen file operations, the way a failing disk,
// a full disk or another process's lock would. Installed as the default VFS, so the real
// SqlitePrefs runs over it unchanged. Operations are numbered from 1 after Arm: reads, writes,
// syncs, truncations and lock requests of every file opened through it.
//
//   FaultyVfs::Install();
//   FaultyVfs::Arm(17, FaultyVfs::Fault::DiskFull);   // the 17th operation fails
//   ... run the store ...
//   FaultyVfs::Uninstall();
#pragma once

#include <cstdint>

class FaultyVfs {
public:
    enum class Fault {
        IoError,    // the operation fails with its SQLite I/O error
        DiskFull,   // writes and truncations report a full disk; other operations go through
        Busy,       // lock requests report a busy database; other operations go through
    };

    static void Install();
    static void Uninstall();
    // Fails the operations numbered from `first` to `last` (both counted from 1, `last` at
    // least `first`); the count starts again at 0. `first` 0 fails nothing, and only counts.
    static void Arm(int64_t first, Fault fault, int64_t last = 0);
    static void Disarm() { Arm(0, Fault::IoError); }
    // Operations counted since the last Arm, and how many of them were failed.
    static int64_t Count();
    static int64_t Failed();
};
