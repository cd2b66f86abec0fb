#pragma once

namespace sv {

class Scene;
class ShopMenu;
class Tutorial_Shop;
struct GameContent;

// The shop tutorial's screen, "ShopTutorialCanvas", above the card popup and below the
// purchase announcement: speech panels with a shared continue button, a veil that lights one
// of the shop's buttons at a time (the tabs, the card to buy, the popup's coin button, Back)
// and the tutorial that runs them. Built after the shop's frame and its tabs.
// Returns nullptr (and says why) when the shop lacks its powerups tab.
Tutorial_Shop* BuildShopTutorial(Scene& scene, const GameContent& content, ShopMenu* menu);

}  // namespace sv
