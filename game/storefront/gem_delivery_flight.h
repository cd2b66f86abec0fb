#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace sv {

class CurrencyExchangeAnimation;
class RectTransform;

// While the shop is open, gems the store delivers (already credited to the profile) fly from
// the pack that was bought to the wallet, and the purchase joins the session's purchases.
class GemDeliveryFlight : public Component {
 public:
  Ref<CurrencyExchangeAnimation> flight;
  // Where each pack's gems start from, by the pack's gem count; others start mid-screen.
  std::vector<std::pair<int, Ref<RectTransform>>> packs;
  Ref<RectTransform> fallbackStart;

  void Start() override;
  void OnDestroy() override;

  // A delivery of `gems` that the profile has just been credited with.
  void Delivered(int gems);

 private:
  size_t listener_ = 0;
};

}  // namespace sv
