#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace sv {

// Reads the whole file into `bytes`; false with `error` saying why when it cannot.
bool ReadFileBytes(const std::filesystem::path& file, std::string& bytes, std::string& error);

// Writes `bytes` to a temporary file beside `file` and renames it into place, so a reader
// sees the old file or the complete new one, never half of it. False (with `error`, and no
// temporary file left behind) when it cannot.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string& error);

}  // namespace sv
