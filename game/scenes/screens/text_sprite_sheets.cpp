/*
 * Fills sprite sheets that live as long as the program, so labels can keep a pointer to one while
 * its pictures are replaced.
 */
#include "game/scenes/screens/text_sprite_sheets.h"

#include "engine/render/sprite_catalogue.h"
#include "engine/ui/inline_sprite_sheet.h"
#include "game/content/rank_table_loader.h"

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

InlineSpriteSheet& RankBadges() {
  static InlineSpriteSheet sheet("rank badges");
  return sheet;
}

void FillRankBadges(const SpriteCatalogue& sprites, const RankTable& ranks) {
  InlineSpriteSheet& badges = RankBadges();
  // The sheet is shared between builds; without this, badges of a longer rank table would stay
  // behind.
  badges.Clear();
  badges.Set(0, sprites.Find(ranks.startingBadge, "rank label"));
  for (size_t k = 0; k < ranks.ranks.size(); ++k) {
    // Slot 0 is the starting badge, so ranks[0] goes into slot 1.
    badges.Set(static_cast<int>(k) + 1, sprites.Find(ranks.ranks[k].icon, "rank label"));
  }
}

}  // namespace sv::text_sprite_sheets
