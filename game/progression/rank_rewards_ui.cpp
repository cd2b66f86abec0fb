#include "game/progression/rank_rewards_ui.h"

#include "engine/render/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/services/audio_manager.h"

namespace sv {

void RankRewardsUI::Awake() {
  if (GameObject* label = gameObject().FindChild("Description/AmountText"))
    amountText = label->GetComponent<Text>();
  if (GameObject* icon = gameObject().FindChild("Description/RewardIcon"))
    rewardIcon = icon->GetComponent<Image>();
}

void RankRewardsUI::Initialise(const RewardItem& _rewardItem) {
  const char* sound = nullptr;
  switch (_rewardItem.ItemType) {
    case RewardItemType::COINS:
      icon_ = coinIcon;
      amountLabel_ = "+" + std::to_string(_rewardItem.AmountRewarded) + "<sprite=0>";
      sound = "UI_CoinsSpent";
      break;
    case RewardItemType::GEMS:
      icon_ = gemIcon;
      amountLabel_ = "+" + std::to_string(_rewardItem.AmountRewarded) + "<sprite=1>";
      sound = "UI_GemsSpent";
      break;
    case RewardItemType::CARD:
      return;
  }
  if (Image* icon = rewardIcon.Get()) {
    icon->sprite = icon_;
    // Pictures inside the icon (a burst of coins or gems) show the same currency, and the
    // icon's animator, if it has one, plays its "Appear" as the reward arrives.
    std::vector<Image*> pictures;
    icon->gameObject().GetComponentsInChildren(pictures);
    for (Image* picture : pictures) picture->sprite = icon_;
    if (auto* animator = icon->GetComponent<Animator>()) animator->SetTrigger("Appear");
  }
  if (Text* label = amountText.Get()) label->text = amountLabel_;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(sound);
}

}  // namespace sv
