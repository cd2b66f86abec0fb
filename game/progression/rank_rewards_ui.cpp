#include "game/progression/rank_rewards_ui.h"

namespace sv {

void RankRewardsUI::Initialise(const RewardItem& _rewardItem) {
  switch (_rewardItem.ItemType) {
    case RewardItemType::COINS:
      icon_ = coinIcon;
      amountLabel_ = "+" + std::to_string(_rewardItem.AmountRewarded) + "<sprite=0>";
      break;
    case RewardItemType::GEMS:
      icon_ = gemIcon;
      amountLabel_ = "+" + std::to_string(_rewardItem.AmountRewarded) + "<sprite=1>";
      break;
    case RewardItemType::CARD:
      break;
  }
}

}  // namespace sv
