#pragma once

namespace sv {

class InlineSpriteSheet;
class SpriteCatalogue;
struct RankTable;

// The pictures labels show for <sprite=N>, filled from the art at every scene build (the
// sheets outlive the catalogue they point into).
namespace text_sprite_sheets {

// The wallet sheet, every label's default: 0 the coin, 1 the gem.
InlineSpriteSheet& Wallet(const SpriteCatalogue& sprites);
// For lines that set a value beside the next one ("x1.5 -> x2"): 0 the arrow between them.
InlineSpriteSheet& NextValue(const SpriteCatalogue& sprites);
// For rank labels: r the badge of rank r, once FillRankBadges has pointed it at the ranks' art.
InlineSpriteSheet& RankBadges();
void FillRankBadges(const SpriteCatalogue& sprites, const RankTable& ranks);

}  // namespace text_sprite_sheets
}  // namespace sv
