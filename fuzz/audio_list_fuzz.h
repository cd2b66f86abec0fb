#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_check.h"

namespace sv::fuzz {

// Feeds fuzzed bytes to a sound or music list's parser as the file's content and returns
// whether it was accepted. A refused file gives one line that names it; anything thrown escapes
// to libFuzzer, which reports it.
template <class Library, class Parse>
bool ParseAudioList(const uint8_t* data, size_t size, const char* fileName, Parse parse,
                    Library& library) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  try {
    error = parse(text, fileName, library);
  } catch (const nlohmann::json::out_of_range& e) {
    if (e.id != kNumberOverflowId || !SkipKnownReaderFaults()) throw;
    return false;
  }
  if (error.empty()) return true;
  if (error.rfind(fileName, 0) != 0) Broken("the message does not name the file: " + error);
  if (error.find('\n') != std::string::npos) {
    // Field and entry names go into the message as they stand (being fixed with the reader).
    if (SkipKnownReaderFaults()) return false;
    Broken("the message is more than one line: " + error);
  }
  return false;
}

// Every entry has a name of its own: sounds and music are played by name.
template <class List>
bool NamesUnique(const List& list) {
  std::set<std::string> names;
  for (const auto& entry : list)
    if (entry.name.empty() || !names.insert(entry.name).second) return false;
  return true;
}

}  // namespace sv::fuzz
