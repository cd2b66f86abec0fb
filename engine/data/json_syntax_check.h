#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace sv {

// No data file nests deeper than a handful of levels; the limit keeps every later walk over the
// document (printing a value in a message, copying it) far from the stack's end.
inline constexpr std::size_t kMaxJsonDepth = 64;

// Reads `text` once without building anything and throws a ContentError naming `file` and the
// JSON pointer of the first fault: malformed JSON, a number no double can hold (1e400), nesting
// deeper than kMaxJsonDepth, or a key given twice in one object (the parser would silently
// keep the last). Text that passes parses without an exception.
void CheckJsonSyntax(const std::string& file, std::string_view text);

}  // namespace sv
