#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/component.h"

namespace sv {

class Button;
class Text;

// The run's three quick-slot buttons, each with its charges on a label. A press spends one
// charge while any is left; a slot stays pressable at 0 charges (the press then does nothing)
// and only a negative count disables it. Each time it starts it names the slots' powerups in
// the profile. What a spent charge does is the scene's to wire, through the slot's hook.
class PowerupsManager : public Component {
 public:
  int32_t powerup1Amount = 0;  // charges left in slot 1
  int32_t powerup2Amount = 0;
  int32_t powerup3Amount = 0;
  Ref<Text> powerup1Count;  // shows slot 1's charges
  Ref<Text> powerup2Count;
  Ref<Text> powerup3Count;
  Ref<Button> buttonPowerup1;
  Ref<Button> buttonPowerup2;
  Ref<Button> buttonPowerup3;
  // Called once per charge spent in that slot; an empty hook only counts down.
  std::function<void()> powerup1Spent;
  std::function<void()> powerup2Spent;
  std::function<void()> powerup3Spent;

  void Start() override;
  void Update() override;

  void Button_Powerup1();
  void Button_Powerup2();
  void Button_Powerup3();

 private:
  static void ShowSlot(int32_t amount, Text* count, Button* button);
  static void Spend(int32_t& amount, const std::function<void()>& spent);
};

}  // namespace sv
