/*
 * Translates event kinds to words and back through one table indexed by the enum's value.
 */
#include "engine/input/input_event.h"

#include <array>

namespace sv {
namespace {
// The order must follow InputEvent::Kind; a kind without a word would still compile and get an
// empty one.
constexpr std::array<std::string_view, static_cast<size_t>(InputEvent::Kind::Count)> kWords = {
    "press", "move", "release", "key-down", "key-up", "keys-up", "stick", "focus"};
}  // namespace

std::string_view InputEventWord(InputEvent::Kind kind) {
  return kWords[static_cast<size_t>(kind)];
}

std::optional<InputEvent::Kind> InputEventKindFromWord(std::string_view word) {
  for (size_t i = 0; i < kWords.size(); ++i) {
    if (kWords[i] == word) return static_cast<InputEvent::Kind>(i);
  }
  return std::nullopt;
}

}  // namespace sv
