#pragma once
#include <string>

#include "engine/core/component.h"
#include "game/progression/rank.h"

namespace sv {

// The reward screen of the rank-up presentation: the coin or gem picture and "+100<sprite=0>".
// A card reward leaves the screen as it was.
class RankRewardsUI : public Component {
 public:
  std::string coinIcon = "coin_icon";
  std::string gemIcon = "gem_icon";

  void Initialise(const RewardItem& _rewardItem);
  // Hides this screen.
  void Button_Continue() { gameObject().SetActive(false); }

  const std::string& AmountLabel() const { return amountLabel_; }
  const std::string& Icon() const { return icon_; }

 private:
  std::string amountLabel_;
  std::string icon_;
};

}  // namespace sv
