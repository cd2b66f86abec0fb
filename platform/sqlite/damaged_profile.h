#pragma once
#include <string>
#include <system_error>

namespace sv {

// Moves a damaged profile file and its -wal and -shm journals aside, to
// "<path>.corrupt-YYYYMMDD-HHMMSS" (local time; "-2", "-3"... when that name is taken) with
// the journals keeping their suffixes, so the three still open together for a rescue.
// Returns the new name of the file; on failure sets `error` and returns an empty string.
std::string MoveProfileAside(const std::string& path, std::error_code& error);

}  // namespace sv
