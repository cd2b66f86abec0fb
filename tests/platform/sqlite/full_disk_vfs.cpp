/*
 * Puts a layer in front of SQLite's default VFS that counts writes and can refuse them. Opening a
 * file lets the system layer open its own file inside the same block, then gives SQLite a method
 * table whose entries forward to that inner file. Write is the one entry that consults the full
 * flag, so reads, locks, syncs and truncation keep working while the disk counts as full. The
 * table lives in the FullDiskVfs object, which therefore has to outlive the files opened through
 * it.
 */
#include "tests/platform/sqlite/full_disk_vfs.h"

#include <gtest/gtest.h>

namespace sv::testing {

// The layer's file: the system layer's file follows it in the same block.
struct FullDiskVfs::File {
  // Has to stay the first member: SQLite knows the block only as a sqlite3_file, and the casts
  // between the two types rely on both starting at the same address.
  sqlite3_file base;
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

FullDiskVfs* FullDiskVfs::active_ = nullptr;

FullDiskVfs::FullDiskVfs() {
  // Looked up before registering, because afterwards the default would be this layer itself and
  // Open would call itself without end.
  real_ = sqlite3_vfs_find(nullptr);
  vfs_ = *real_;
  vfs_.zName = "starvane-full-disk";
  // SQLite allocates this many bytes per open file, so the size must cover this layer's part plus
  // the system layer's.
  vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
  vfs_.xOpen = &FullDiskVfs::Open;
  vfs_.pAppData = this;
  active_ = this;
  // The 1 makes this the default VFS, which is how connections that name no VFS end up here.
  EXPECT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
}

FullDiskVfs::~FullDiskVfs() {
  sqlite3_vfs_unregister(&vfs_);
  active_ = nullptr;
}

int FullDiskVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out) {
  auto* self = static_cast<FullDiskVfs*>(vfs->pAppData);
  auto* shim = reinterpret_cast<File*>(file);
  // Passes real_ rather than vfs, since the copy's pAppData was replaced and the system layer must
  // see its own.
  int rc = self->real_->xOpen(self->real_, name, shim->Real(), flags, out);
  const sqlite3_io_methods* real = shim->Real()->pMethods;
  // A null table tells SQLite there is nothing to close. If the system layer set one despite an
  // error, the code below still installs the forwarding table, so SQLite's xClose reaches the
  // inner file.
  if (!real) {
    file->pMethods = nullptr;
    return rc;
  }
  // Every file of the system layer shares one method table: forward to it, writes aside.
  if (self->realMethods_ != real) {
    self->realMethods_ = real;
    self->methods_ = *real;
    self->methods_.xClose = [](sqlite3_file* f) {
      sqlite3_file* r = reinterpret_cast<File*>(f)->Real();
      return r->pMethods->xClose(r);
    };
    self->methods_.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
      sqlite3_file* r = reinterpret_cast<File*>(f)->Real();
      return r->pMethods->xRead(r, data, amount, offset);
    };
    self->methods_.xWrite = &FullDiskVfs::Write;
    self->methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      sqlite3_file* r = reinterpret_cast<File*>(f)->Real();
      return r->pMethods->xTruncate(r, size);
    };
    self->methods_.xSync = [](sqlite3_file* f, int syncFlags) {
      sqlite3_file* r = reinterpret_cast<File*>(f)->Real();
      return r->pMethods->xSync(r, syncFlags);
    };
    self->methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      sqlite3_file* r = reinterpret_cast<File*>(f)->Real();
      return r->pMethods->xFileSize(r, size);
    };
    self->methods_.xLock = [](sqlite3_file* f, int level) {
      sqlite3_file* r = reinterpret_cast<File*>(f)->Real();
      return r->pMethods->xLock(r, level);
    };
    self->methods_.xUnlock = [](sqlite3_file* f, int level) {
      sqlite3_file* r = reinterpret_cast<File*>(f)->Real();
      return r->pMethods->xUnlock(r, level);
    };
    self->methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      sqlite3_file* r = reinterpret_cast<File*>(f)->Real();
      return r->pMethods->xCheckReservedLock(r, out);
    };
    self->methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      sqlite3_file* r = reinterpret_cast<File*>(f)->Real();
      return r->pMethods->xFileControl(r, op, arg);
    };
    self->methods_.xSectorSize = [](sqlite3_file* f) {
      sqlite3_file* r = reinterpret_cast<File*>(f)->Real();
      return r->pMethods->xSectorSize(r);
    };
    self->methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      sqlite3_file* r = reinterpret_cast<File*>(f)->Real();
      return r->pMethods->xDeviceCharacteristics(r);
    };
    self->methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend,
                                volatile void** out) {
      sqlite3_file* r = reinterpret_cast<File*>(f)->Real();
      return r->pMethods->xShmMap(r, page, size, extend, out);
    };
    self->methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int lockFlags) {
      sqlite3_file* r = reinterpret_cast<File*>(f)->Real();
      return r->pMethods->xShmLock(r, offset, n, lockFlags);
    };
    self->methods_.xShmBarrier = [](sqlite3_file* f) {
      sqlite3_file* r = reinterpret_cast<File*>(f)->Real();
      r->pMethods->xShmBarrier(r);
    };
    self->methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
      sqlite3_file* r = reinterpret_cast<File*>(f)->Real();
      return r->pMethods->xShmUnmap(r, deleteFlag);
    };
    // Writes through a memory map would pass the layer by: none are offered.
    self->methods_.iVersion = 2;
    self->methods_.xFetch = nullptr;
    self->methods_.xUnfetch = nullptr;
  }
  file->pMethods = &self->methods_;
  return rc;
}

int FullDiskVfs::Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  // xWrite receives only the file and no VFS pointer, so the layer is found through the static.
  // This calls for one layer alive at a time.
  FullDiskVfs* self = active_;
  ++self->writes_;
  // Comes after the count, so refused writes show in Writes(), and before the forward, so they
  // leave the file's bytes alone. One write taken and two refused count as three.
  if (self->full_) return SQLITE_FULL;
  sqlite3_file* real = reinterpret_cast<File*>(file)->Real();
  return real->pMethods->xWrite(real, data, amount, offset);
}

}  // namespace sv::testing
