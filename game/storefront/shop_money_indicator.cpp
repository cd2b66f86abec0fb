/*
 * Keeps the shop's coin, gem and rank labels current by building their texts each frame and
 * writing only those that changed. The two balances come from ShownBalance, which is given the
 * currency animation if there is one, while the rank is read straight from the stored profile.
 */
#include "game/storefront/shop_money_indicator.h"

#include "engine/store/prefs.h"
#include "engine/ui/text.h"
#include "game/names/profile_keys.h"
#include "game/presentation/currency_exchange_animation.h"

namespace sv {

namespace {

void Show(const Ref<Text>& label, const std::string& text) {
  // Only a change lays the label out again.
  if (Text* t = label.Get(); t && t->text != text) t->text = text;
}

}  // namespace

std::string ShopMoneyIndicator::CoinsLabel(int coins) {
  return std::to_string(coins) + " <sprite=0>";
}

std::string ShopMoneyIndicator::GemsLabel(int gems) {
  return std::to_string(gems) + " <sprite=1>";
}

std::string ShopMoneyIndicator::RankLabel(int rank) {
  std::string r = std::to_string(rank);
  // The rank is also the sprite index: rank 3 shows sprite 3, so the label's sprites must be
  // ordered by rank, starting at 0 for a profile with none stored.
  return "Rank " + r + " <sprite=" + r + ">";
}

void ShopMoneyIndicator::Update() {
  const CurrencyExchangeAnimation* flight = currencyFlight.Get();
  Show(coinsAmountText,
       CoinsLabel(CurrencyExchangeAnimation::ShownBalance(CurrencyType::COIN, flight)));
  Show(gemsAmountText,
       GemsLabel(CurrencyExchangeAnimation::ShownBalance(CurrencyType::GEM, flight)));
  Show(rankText, RankLabel(Prefs::GetInt(profile_keys::kRank, 0)));
}

}  // namespace sv
