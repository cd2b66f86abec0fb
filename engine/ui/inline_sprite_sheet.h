#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/sprite.h"

namespace sv {

// The pictures a label's <sprite=N> markup shows, by index. The game fills the default sheet
// (0 the coin, 1 the gem) and a sheet of rank badges (index r is rank r's badge) for rank
// labels; a label may name its own.
class InlineSpriteSheet {
 public:
  explicit InlineSpriteSheet(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void Set(int index, const Sprite* sprite);
  void Clear() {
    sprites_.clear();
    ++version_;
  }
  // Changes whenever the sheet does, so labels know to lay out again.
  uint64_t Version() const { return version_; }
  // The sprite at `index`, or nullptr.
  const Sprite* Find(int index) const;
  // Logs one warning per missing index, naming the index, the sheet and the label.
  void ReportMissing(int index, std::string_view label) const;

  // The sheet labels use unless they name another.
  static InlineSpriteSheet& Default();

 private:
  std::string name_;
  std::unordered_map<int, const Sprite*> sprites_;
  mutable std::set<int> reported_;
  uint64_t version_ = 0;
};

}  // namespace sv
