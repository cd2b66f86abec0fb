/*
 * Fills one calendar tile from a reward and switches its frame and claimed mark; the amount is the
 * single one, and an unset label or picture is passed over.
 */
#include "game/progression/daily_reward_item_ui.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/screen_switch.h"
#include "game/progression/daily_reward.h"

namespace sv {

void DailyRewardItemUI::UpdateUI(const DailyReward& _reward) {
  if (Text* label = rewardAmount.Get()) label->text = "+" + std::to_string(_reward.amount);
  if (Image* image = rewardImage.Get()) image->sprite = _reward.icon;
}

void DailyRewardItemUI::SetCurrentReward(bool _b) {
  SetShown(border, _b);
}

void DailyRewardItemUI::SetClaimed(bool _b) {
  SetShown(claimedMark, _b);
}

}  // namespace sv
