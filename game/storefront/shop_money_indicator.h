#pragma once
#include <string>

#include "engine/core/component.h"

namespace sv {

class CurrencyExchangeAnimation;
class Text;

// The shop's wallet: the coin, gem and rank labels, read from the profile every frame. Linked
// to a currency flight, the coin and gem labels hold back what is still flying to them, so
// they count up as the pictures land.
class ShopMoneyIndicator : public Component {
 public:
  Ref<Text> coinsAmountText;
  Ref<Text> gemsAmountText;
  Ref<Text> rankText;                             // shows its sprite sheet's badge r for rank r
  Ref<CurrencyExchangeAnimation> currencyFlight;  // optional

  void Update() override;

  // "1234 <sprite=0>" and "56 <sprite=1>": the amount beside the coin or the gem.
  static std::string CoinsLabel(int coins);
  static std::string GemsLabel(int gems);
  // "Rank 12 <sprite=12>": the word, the number and that rank's badge.
  static std::string RankLabel(int rank);
};

}  // namespace sv
