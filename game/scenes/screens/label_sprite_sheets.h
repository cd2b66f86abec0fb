#pragma once

namespace sv {

class InlineSpriteSheet;
class SpriteCatalogue;
struct RankTable;

// Rank labels show badge r for <sprite=r>.
InlineSpriteSheet& RankBadgeSheet();
// Points the rank badge sheet at the ranks' badges and the default sheet of wallet texts at
// the coin (<sprite=0>) and the gem (<sprite=1>). Every scene that shows such labels calls it
// when it is built: the sheets outlive the catalogue they point into.
void FillLabelSpriteSheets(const SpriteCatalogue& sprites, const RankTable& ranks);

}  // namespace sv
