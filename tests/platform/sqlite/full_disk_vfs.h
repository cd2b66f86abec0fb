#pragma once
#include <sqlite3.h>

namespace sv::testing {

// While it lives, every SQLite connection opened goes through a file layer whose disk can be
// made full: each write then fails as SQLite's own does on a full disk (SQLITE_FULL), until
// the disk is freed again. Everything else passes to the system's layer untouched.
class FullDiskVfs {
 public:
  FullDiskVfs();
  ~FullDiskVfs();
  FullDiskVfs(const FullDiskVfs&) = delete;
  FullDiskVfs& operator=(const FullDiskVfs&) = delete;

  void Fill() { full_ = true; }
  void Free() { full_ = false; }
  // Writes asked of the disk so far, taken or refused.
  int Writes() const { return writes_; }

 private:
  struct File;
  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out);
  static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset);
  static FullDiskVfs* active_;

  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
  sqlite3_io_methods methods_{};
  const sqlite3_io_methods* realMethods_ = nullptr;
  bool full_ = false;
  int writes_ = 0;
};

}  // namespace sv::testing
