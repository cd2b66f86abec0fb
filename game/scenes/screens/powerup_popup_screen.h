#pragma once

namespace sv {

class BoughtPopup;
class PowerupSelectedPopup;
class Scene;
struct GameContent;

// The card popup of the shop's powerups tab on its own screen, "PowerupSelectCanvas", above
// every tab: a dark veil and a dialog that slides up and grows into place, with the card's
// picture, level, description and stats, and its coin and gem buttons. Drag it down or tap
// beside it to close it. `announcement` (may be null) announces each purchase.
PowerupSelectedPopup* BuildPowerupPopup(Scene& scene, const GameContent& content,
                                        BoughtPopup* announcement);

}  // namespace sv
