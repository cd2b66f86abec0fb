#pragma once
#include <string>

#include "engine/core/component.h"

namespace sv {

class Animator;
class Image;
class Text;
struct Sprite;

// The announcement after a purchase in the shop: the bought ship's or card's picture under a
// title, brought in by the animator's "Appear" clip with the new-rank fanfare. It stays in
// place between purchases; each call plays it afresh.
class BoughtPopup : public Component {
 public:
  Ref<Text> titleText;
  Ref<Image> icon;
  Ref<Animator> anim;

  void ShipBought(const Sprite* _icon);
  void PowerupBought(const Sprite* _icon);
  void PowerupUpgraded(const Sprite* _icon);

  // The title of the last announcement ("" before the first).
  const std::string& LastTitle() const { return lastTitle_; }

 private:
  void Announce(const Sprite* sprite, const std::string& title);
  std::string lastTitle_;
};

}  // namespace sv
