#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "platform/headless/shop_choice.h"

namespace sv {

class Engine;

// Shops in the "CustomiseShip" scene as a player would, through taps on the shop's real
// buttons: it opens the tab of what it wants next (ShopChoice), taps the ship or card, pays in
// the popup, closes it, and goes on until nothing more is worth buying; then it taps Back.
// Every tap waits for the motion before it (tabs, sliding popups), so the same shop state gives
// the same taps. A shop tutorial running on the visit is followed first, tap by tap.
class ShopBot {
 public:
  // A fresh visit: call when the shop scene has loaded.
  void Begin();
  // Before each frame of the shop scene.
  void BeforeFrame(Engine& engine);
  // Back was tapped: the scene loader is on its way to the game.
  bool Left() const { return left_ && !pressed_; }
  int PurchasesMade() const { return purchases_; }

 private:
  struct Tap {
    std::string root;  // the screen the control is on
    std::string name;  // the control somewhere below it
    int waitFrames;    // frames to let pass before the tap
    int page = -1;     // >= 0: turn the ship picker to this page first, one arrow tap a time
  };
  void Plan(Engine& engine);
  void PlanPurchase(const ShopChoice& choice);
  void Leave();
  // While the shop tutorial runs: taps what it asks for; false once it is not running.
  bool TapTutorial(Engine& engine);

  std::deque<Tap> taps_;
  int wait_ = 0;
  bool pressed_ = false;
  int purchases_ = 0;
  bool left_ = false;
  ShopChoice last_;  // the choice the taps were planned for, to see that it went through
  bool planned_ = false;
  bool tutorialSeen_ = false;  // the shop tutorial ran on this visit and has not been left yet
};

}  // namespace sv
