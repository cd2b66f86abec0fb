#pragma once
#include <optional>
#include <string_view>

#include "engine/core/vec2.h"

namespace sv {

enum class Key;

// One thing the platform (or a bot) told the input between two frames: what a replay records
// and plays back. Pointer and stick events carry a position, key events a key.
struct InputEvent {
  enum class Kind { Press, Move, Release, KeyDown, KeyUp, AllKeysUp, Stick, Focus, Count };
  Kind kind = Kind::Move;
  Vec2 position;         // Press, Move, Release: screen pixels; Stick: the axes
  int key = 0;           // KeyDown, KeyUp: the Key's number
  bool focused = false;  // Focus

  bool operator==(const InputEvent&) const = default;
};

// The short word a replay file writes for each kind, and back.
std::string_view InputEventWord(InputEvent::Kind kind);
std::optional<InputEvent::Kind> InputEventKindFromWord(std::string_view word);

}  // namespace sv
