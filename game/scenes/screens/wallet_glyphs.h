#pragma once

namespace sv {

class SpriteCatalogue;

// Points the labels' default inline pictures at the wallet's: <sprite=0> the coin, <sprite=1>
// the gem. Called by every screen builder with such labels: the sheet outlives the catalogue
// it points into, so each scene build sets it afresh.
void FillWalletGlyphs(const SpriteCatalogue& sprites);

}  // namespace sv
