#pragma once
#include <string>
#include <string_view>

namespace sv {

// Moves a damaged profile file and its -wal and -shm journals aside, to
// "<path>.corrupt-YYYYMMDD-HHMMSS" (local time; "-2", "-3"... when that name is taken) with
// the journals keeping their suffixes, so the three still open together for a rescue.
// Returns the new name of the file; on failure sets `error` to one line naming the file and the
// cause, and returns an empty string. Nothing is ever overwritten.
std::string MoveProfileAside(const std::string& path, std::string& error);

// The same under "<path>.corrupt-<stamp>".
std::string MoveProfileAside(const std::string& path, std::string_view stamp, std::string& error);

// How many names MoveProfileAside tries before it gives up.
inline constexpr int kMaxAsideNames = 100;

}  // namespace sv
