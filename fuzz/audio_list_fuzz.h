#pragma once
#include <set>
#include <string>

namespace sv::fuzz {

// Every entry has a name of its own: sounds and music are played by name.
template <class List>
bool NamesUnique(const List& list) {
  std::set<std::string> names;
  for (const auto& entry : list)
    if (entry.name.empty() || !names.insert(entry.name).second) return false;
  return true;
}

}  // namespace sv::fuzz
