#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace sv {

// Data files are a few kilobytes; anything this large is not one of them.
inline constexpr std::size_t kMaxDataFileBytes = 4u << 20;

// The bytes of a data file. Anything but a regular file (a folder, a FIFO, a device) is refused
// without waiting on it, and so is a file over kMaxDataFileBytes; each is a ContentError naming
// `displayName`.
std::string ReadDataFile(const std::filesystem::path& path, const std::string& displayName);

}  // namespace sv
