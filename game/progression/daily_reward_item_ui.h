#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sv {

class Image;
class Text;
struct DailyReward;

// One tile of the daily reward calendar: the day's picture and amount, a frame around the day
// the next claim pays and a mark on the days of this cycle already claimed.
class DailyRewardItemUI : public Component {
 public:
  Ref<Text> rewardAmount;
  Ref<Image> rewardImage;
  Ref<GameObject> border;       // the frame of today's step
  Ref<GameObject> claimedMark;  // shown on days claimed in this cycle

  // Shows the day's amount as "+50" and its picture.
  void UpdateUI(const DailyReward& _reward);
  void SetCurrentReward(bool _b);
  void SetClaimed(bool _b);
};

}  // namespace sv
