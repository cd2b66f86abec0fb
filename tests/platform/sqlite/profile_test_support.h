/*
 * File helpers shared by the profile tests: reading and replacing raw bytes, and asking SQLite
 * whether a database is sound.
 */
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace sv::testing {

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs PRAGMA integrity_check on the file through a connection of its own.
inline std::string IntegrityVerdict(const std::string& path) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    } else {
      verdict = sqlite3_errmsg(db);
    }
    // Finalized only after the verdict was copied, as the column text belongs to the statement,
    // and before the close, which refuses while a statement is open.
    sqlite3_finalize(statement);
  }
  // Runs after a failed open too, because SQLite usually hands back a handle even then.
  sqlite3_close(db);
  return verdict;
}

}  // namespace sv::testing
