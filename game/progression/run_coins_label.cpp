/*
 * Rebuilds the line every frame from the offer's two counts.
 */
#include "game/progression/run_coins_label.h"

#include "engine/ui/text.h"
#include "game/progression/double_coins_system.h"

namespace sv {

std::string RunCoinsLabel::LineFor(int runCoins, int paidByOffer) {
  std::string line = "COINS  +" + std::to_string(runCoins) + " <sprite=0>";
  if (paidByOffer > 0)
    line += "  x2  =  +" + std::to_string(runCoins + paidByOffer) + " <sprite=0>";
  return line;
}

void RunCoinsLabel::Update() {
  DoubleCoinsSystem* coins = offer.Get();
  Text* shown = label.Get();
  if (!coins || !shown) return;
  int paid = coins->CoinsPaidByOffer();
  // The gained count includes what the offer paid, so that is taken off first: 80 gained with 40
  // paid shows +40, x2, +80.
  shown->text = LineFor(coins->CoinsGainedThisRun() - paid, paid);
}

}  // namespace sv
