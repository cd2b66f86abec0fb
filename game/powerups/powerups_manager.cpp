/*
 * Names three powerups in the preferences at start, then keeps three slots' labels and buttons in
 * step with their charge counts. Update refreshes the slots before it looks at the keys, so a slot
 * whose count has gone negative is already switched off when its key is tested. The Button_
 * methods hand their slot's count and hook to Spend; the label follows at the next Update.
 */
#include "game/powerups/powerups_manager.h"

#include <string>
#include <utility>

#include "engine/frame/engine.h"
#include "engine/input/input.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/names/profile_keys.h"

namespace sv {

void PowerupsManager::Start() {
  // Written afresh every time, over whatever an earlier version of the game left there.
  Prefs::SetString(profile_keys::kPowerup1, "ScreenKill");
  Prefs::SetString(profile_keys::kPowerup2, "Shield");
  Prefs::SetString(profile_keys::kPowerup3, "EnemyBulletsKillEnemies");
}

void PowerupsManager::Update() {
  ShowSlot(powerup1Amount, powerup1Count.Get(), buttonPowerup1.Get());
  ShowSlot(powerup2Amount, powerup2Count.Get(), buttonPowerup2.Get());
  ShowSlot(powerup3Amount, powerup3Count.Get(), buttonPowerup3.Get());
  // The keys press a slot as a tap does (a hidden slot takes none); never in a frozen game.
  if (engine().time.timeScale <= 0) return;
  const Input& input = scene().Part<Input>();
  const std::pair<Key, Button*> slots[] = {{Key::Slot1, buttonPowerup1.Get()},
                                           {Key::Slot2, buttonPowerup2.Get()},
                                           {Key::Slot3, buttonPowerup3.Get()}};
  for (auto [key, button] : slots) {
    if (button && input.KeyDown(key)) button->Click();
  }
}

void PowerupsManager::ShowSlot(int32_t amount, Text* count, Button* button) {
  if (count) {
    std::string shown = std::to_string(amount);
    // Compared first, so an unchanged count leaves the label's text untouched.
    if (count->text != shown) count->text = std::move(shown);
  }
  if (button) button->interactable = amount >= 0;
}

void PowerupsManager::Spend(int32_t& amount, const std::function<void()>& spent) {
  if (amount <= 0) return;
  // The charge goes before the hook runs: a hook called for the last charge reads 0, and a further
  // press from inside it spends nothing.
  --amount;
  if (spent) spent();
}

void PowerupsManager::Button_Powerup1() {
  Spend(powerup1Amount, powerup1Spent);
}

void PowerupsManager::Button_Powerup2() {
  Spend(powerup2Amount, powerup2Spent);
}

void PowerupsManager::Button_Powerup3() {
  Spend(powerup3Amount, powerup3Spent);
}

}  // namespace sv
