#pragma once

namespace sv {

class BoughtPopup;
class Scene;
class Screen;
struct GameContent;

// The shop's powerup cards tab: the screen "PowerupsTabCanvas" with one slot per card in a
// two-row grid that fits the tab's content area, and the card popup on its own screen above
// it. `announcement` (may be null) announces each purchase.
Screen* BuildPowerupsTab(Scene& scene, const GameContent& content, BoughtPopup* announcement);

}  // namespace sv
