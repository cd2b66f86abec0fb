#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/vec2.h"
#include "engine/data/content_error.h"
#include "engine/data/json_document.h"
#include "fuzz/fuzz_check.h"

namespace sv {
class SpriteCatalogue;
}

namespace sv::fuzz {

// Every channel of a colour lies in 0..1.
inline bool InUnitRange(const Color& c) {
  for (float v : {c.r, c.g, c.b, c.a})
    if (!(v >= 0 && v <= 1)) return false;
  return true;
}

// The sprites of the game's art, for the loaders that check sprite names against them.
const SpriteCatalogue& GameSprites();

// Runs `read`, which reads fuzzed text as the data file `fileName`. The game stops on a bad file
// with one line naming the file and the field, so a reader may refuse its input only with a
// ContentError that says so; any other exception escapes to libFuzzer, which reports it.
template <class Read>
void FuzzRefusal(const char* fileName, Read read) {
  try {
    read();
  } catch (const ContentError& e) {
    const std::string message = e.what();
    if (e.File() != fileName) Broken("the message names another file: " + message);
    if (!e.Pointer().empty() && e.Pointer().front() != '/')
      Broken("the field is not a JSON pointer: " + message);
    if (e.Detail().empty()) Broken("the message does not say what was wrong: " + message);
    if (message.find('\n') != std::string::npos)
      Broken("the message is more than one line: " + message);
  }
}

// Feeds fuzzed bytes to one data file's loader as the file's content; `check` is given the
// loaded value, to hold it to what the loader promises.
template <class Load, class Check>
void FuzzDataFile(const uint8_t* data, size_t size, const char* fileName, Load load, Check check) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  FuzzRefusal(fileName, [&] { check(load(JsonDocument::Parse(fileName, text))); });
}

}  // namespace sv::fuzz
