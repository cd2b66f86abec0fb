#include "game/scenes/screens/text_sprite_sheets.h"

#include "engine/render/sprite_catalogue.h"
#include "engine/ui/inline_sprite_sheet.h"

namespace sv::text_sprite_sheets {

InlineSpriteSheet& Wallet(const SpriteCatalogue& sprites) {
  InlineSpriteSheet& sheet = InlineSpriteSheet::Default();
  sheet.Set(0, sprites.Find("coin_icon", "wallet label"));
  sheet.Set(1, sprites.Find("gem_icon", "wallet label"));
  return sheet;
}

InlineSpriteSheet& NextValue(const SpriteCatalogue& sprites) {
  static InlineSpriteSheet sheet("next value");
  sheet.Set(0, sprites.Find("icon_stat_next", "stats label"));
  return sheet;
}

}  // namespace sv::text_sprite_sheets
