#include "engine/data/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/data/content_error.h"

namespace sv {
namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

[[noreturn]] void Refuse(const std::string& file, const std::string& detail) {
  throw ContentError(file, "", detail);
}

}  // namespace

std::string ReadDataFile(const std::filesystem::path& path, const std::string& displayName) {
  // Non-blocking, so that opening a FIFO with no writer returns at once instead of waiting.
  Descriptor in{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (in.fd < 0) Refuse(displayName, std::string("cannot be read: ") + std::strerror(errno));
  struct stat info {};
  if (::fstat(in.fd, &info) != 0) {
    Refuse(displayName, std::string("cannot be read: ") + std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) {
    Refuse(displayName, "expected a regular file, found " + KindOf(info.st_mode));
  }
  const std::string tooLarge =
      "expected a data file of at most " + std::to_string(kMaxDataFileBytes >> 20) + " MB";
  if (static_cast<std::size_t>(info.st_size) > kMaxDataFileBytes) {
    Refuse(displayName, tooLarge + ", found " + std::to_string(info.st_size) + " bytes");
  }
  // Read one byte past the limit, so a file that grows while it is read is still caught.
  std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t filled = 0;
  while (true) {
    if (filled == bytes.size()) {
      if (bytes.size() > kMaxDataFileBytes) Refuse(displayName, tooLarge);
      bytes.resize(std::min(bytes.size() * 2, kMaxDataFileBytes + 1));
    }
    const ssize_t got = ::read(in.fd, bytes.data() + filled, bytes.size() - filled);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      Refuse(displayName, std::string("cannot be read: ") + std::strerror(errno));
    }
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace sv
