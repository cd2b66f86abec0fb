/*
 * Fills slots 0 and 1 of the shared default sheet, the numbers that label texts use in their
 * sprite tags.
 */
#include "game/scenes/screens/wallet_glyphs.h"

#include "engine/render/sprite_catalogue.h"
#include "engine/ui/inline_sprite_sheet.h"

namespace sv {

void FillWalletGlyphs(const SpriteCatalogue& sprites) {
  InlineSpriteSheet& wallet = InlineSpriteSheet::Default();
  wallet.Set(0, sprites.Find("coin_icon", "wallet label"));
  wallet.Set(1, sprites.Find("gem_icon", "wallet label"));
}

}  // namespace sv
