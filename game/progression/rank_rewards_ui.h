#pragma once
#include <string>

#include "engine/core/component.h"
#include "game/progression/rank.h"

namespace sv {

class Image;
class Text;
struct Sprite;

// The reward screen of the rank-up presentation: the coin or gem picture and "+100<sprite=0>",
// on the children "AmountText" and "RewardIcon" of its child "Description". A card reward leaves
// the screen as it was.
class RankRewardsUI : public Component {
 public:
  const Sprite* coinIcon = nullptr;
  const Sprite* gemIcon = nullptr;
  Ref<Text> amountText;
  Ref<Image> rewardIcon;

  void Awake() override;
  void Initialise(const RewardItem& _rewardItem);
  // Hides this screen.
  void Button_Continue() { gameObject().SetActive(false); }

  const std::string& AmountLabel() const { return amountLabel_; }
  const Sprite* Icon() const { return icon_; }

 private:
  std::string amountLabel_;
  const Sprite* icon_ = nullptr;
};

}  // namespace sv
