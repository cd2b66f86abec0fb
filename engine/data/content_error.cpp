/*
 * Builds the one-line message of a content failure: Expected words the detail from an expected and
 * a found text, and the constructor joins it to file and pointer through Compose while keeping all
 * three parts.
 */
#include "engine/data/content_error.h"

#include <utility>

namespace sv {

namespace {

std::string Compose(const std::string& file, const std::string& pointer,
                    const std::string& detail) {
  std::string line = file;
  line += ": ";
  if (!pointer.empty()) {
    line += pointer;
    line += ": ";
  }
  line += detail;
  return line;
}

}  // namespace

// The base is initialised before the members, so Compose reads the strings before they are moved
// away.
ContentError::ContentError(std::string file, std::string pointer, std::string detail)
    : std::runtime_error(Compose(file, pointer, detail)),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      detail_(std::move(detail)) {}

ContentError ContentError::Expected(std::string file, std::string pointer,
                                    std::string_view expected, std::string_view found) {
  std::string detail = found.empty() ? "missing, expected " : "expected ";
  detail += expected;
  if (!found.empty()) {
    detail += ", found ";
    detail += found;
  }
  return ContentError(std::move(file), std::move(pointer), std::move(detail));
}

}  // namespace sv
