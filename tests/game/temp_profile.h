#pragma once
#include <memory>

#include "engine/store/prefs.h"
#include "platform/sqlite/profile_test_support.h"
#include "platform/sqlite/sqlite_profile_store.h"

namespace sv::testing {

// A fresh SQLite profile in a temporary folder, installed behind Prefs while it lives.
class TempProfile {
 public:
  TempProfile() : store_(SqliteProfileStore::Open(dir_.File("profile.db"))) {
    Prefs::Install(store_.get());
  }
  ~TempProfile() { Prefs::Install(nullptr); }
  TempProfile(const TempProfile&) = delete;
  TempProfile& operator=(const TempProfile&) = delete;

  SqliteProfileStore& Store() { return *store_; }

 private:
  TempDir dir_;
  std::unique_ptr<SqliteProfileStore> store_;
};

}  // namespace sv::testing
