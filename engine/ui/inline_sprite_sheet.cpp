/*
 * Maps numbers to sprites it does not own, and raises a version on changes so that readers can
 * notice them. A missing number is logged once, until Set is called for it again.
 */
#include "engine/ui/inline_sprite_sheet.h"

#include "engine/core/log.h"

namespace sv {

void InlineSpriteSheet::Set(int index, const Sprite* sprite) {
  if (sprite) {
    sprites_[index] = sprite;
  } else {
    sprites_.erase(index);
  }
  reported_.erase(index);
  ++version_;
}

const Sprite* InlineSpriteSheet::Find(int index) const {
  auto it = sprites_.find(index);
  return it == sprites_.end() ? nullptr : it->second;
}

void InlineSpriteSheet::ReportMissing(int index, std::string_view label) const {
  if (!reported_.insert(index).second) return;
  // A long label is named by its beginning, cut between whole UTF-8 characters.
  constexpr size_t kShown = 80;
  std::string shown(label.substr(0, kShown));
  if (label.size() > kShown) {
    // Looks at the first byte cut off: a continuation byte there means a character was split, so
    // the cut moves back.
    while (!shown.empty() && (static_cast<unsigned char>(label[shown.size()]) & 0xC0) == 0x80)
      shown.pop_back();
    shown += "...";
  }
  Log::Warning("text sprite " + std::to_string(index) + " is not in the sprite sheet \"" + name_ +
               "\" (label \"" + shown + "\")");
}

InlineSpriteSheet& InlineSpriteSheet::Default() {
  static InlineSpriteSheet sheet("default");
  return sheet;
}

}  // namespace sv
