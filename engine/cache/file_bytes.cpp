/*
 * Reads and writes whole files through C stdio and turns failures into a text for the caller.
 * Reading measures the file first and then fetches it in one call. Writing goes to a temporary
 * file that is closed before it is renamed over the target, so the target's name never refers to a
 * half-written file.
 */
#include "engine/cache/file_bytes.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <system_error>

namespace sv {
namespace {

// Call it right after the failing call, before another library call can change errno.
std::string Reason() {
  return std::strerror(errno);
}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

// A name no other writer (thread or process) picks at the same time.
std::filesystem::path TemporaryBeside(const std::filesystem::path& file) {
  static std::atomic<uint64_t> counter{0};
  // The token is drawn once per process and tells processes apart; the counter tells calls within
  // one apart.
  static const uint64_t token = std::random_device{}() * 0x100000001B3ull ^ std::random_device{}();
  std::string name = "." + file.filename().string() + ".tmp-" + std::to_string(token) + "-" +
                     std::to_string(counter++);
  // The same folder keeps both names on one file system, where a rename can replace the target in
  // one step.
  return file.parent_path() / name;
}

}  // namespace

bool ReadFileBytes(const std::filesystem::path& file, std::string& bytes, std::string& error) {
  bytes.clear();
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.c_str(), "rb"));
  if (!f) {
    error = Reason();
    return false;
  }
  if (std::fseek(f.get(), 0, SEEK_END) != 0) {
    error = Reason();
    return false;
  }
  long size = std::ftell(f.get());
  if (size < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0) {
    error = "cannot tell its size";
    return false;
  }
  bytes.resize(static_cast<size_t>(size));
  // An empty file skips the read and succeeds with no bytes.
  if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) {
    // Without a stream error, the file became shorter after it was measured.
    error = std::ferror(f.get()) ? Reason() : "it ended early";
    bytes.clear();
    return false;
  }
  return true;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string& error) {
  const std::filesystem::path temporary = TemporaryBeside(file);
  {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(temporary.c_str(), "wb"));
    if (!f) {
      error = "cannot create " + temporary.string() + ": " + Reason();
      return false;
    }
    bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
    // A full disk often shows only when the buffer goes out.
    bool closed = std::fclose(f.release()) == 0;
    // The file is closed by now even if writing failed, and release() keeps the deleter from
    // closing it again, so it can be removed.
    if (!written || !closed) {
      error = "cannot write " + temporary.string() + ": " + Reason();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    error = "cannot move " + temporary.string() + " into place: " + ec.message();
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

}  // namespace sv
