#include "game/scenes/screens/label_sprite_sheets.h"

#include "engine/render/sprite_catalogue.h"
#include "engine/ui/inline_sprite_sheet.h"
#include "game/content/rank_table_loader.h"

namespace sv {

InlineSpriteSheet& RankBadgeSheet() {
  static InlineSpriteSheet sheet("rank badges");
  return sheet;
}

void FillLabelSpriteSheets(const SpriteCatalogue& sprites, const RankTable& ranks) {
  InlineSpriteSheet& badges = RankBadgeSheet();
  badges.Clear();
  badges.Set(0, sprites.Find(ranks.startingBadge, "rank label"));
  for (size_t k = 0; k < ranks.ranks.size(); ++k) {
    badges.Set(static_cast<int>(k) + 1, sprites.Find(ranks.ranks[k].icon, "rank label"));
  }
  InlineSpriteSheet& wallet = InlineSpriteSheet::Default();
  wallet.Set(0, sprites.Find("coin_icon", "wallet label"));
  wallet.Set(1, sprites.Find("gem_icon", "wallet label"));
}

}  // namespace sv
