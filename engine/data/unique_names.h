#pragma once
#include <set>
#include <string>

#include "engine/data/json_reader.h"

namespace sv {

// The names of one kind of entry (sounds, enemies, spawners...) where a name is what finds an
// entry: a second entry of the same name would be unreachable or would replace the first.
class UniqueNames {
 public:
  explicit UniqueNames(std::string kind) : kind_(std::move(kind)) {}

  // The non-empty name in `field`; a name taken before is a ContentError at `field`.
  std::string Take(const JsonReader& field) {
    std::string name = field.AsString();
    if (!names_.insert(name).second) {
      field.FailExpected("a name no other " + kind_ + " has");
    }
    return name;
  }
  bool Contains(const std::string& name) const { return names_.count(name) > 0; }

 private:
  std::string kind_;
  std::set<std::string> names_;
};

}  // namespace sv
