#pragma once

namespace sv {

class BoughtPopup;
class Scene;
class Screen;
struct GameContent;

// The shop's ships tab ("ChooseShipTabCanvas"): a carousel of one tile per ship, turned by
// dragging or by its arrows, with the equip/buy button under it; and the ships' buy popup on a
// screen of its own ("ShipSelectCanvas") above every tab. Purchases are announced on
// `announcement` (none: not announced).
Screen* BuildShipsTab(Scene& scene, const GameContent& content, BoughtPopup* announcement);

}  // namespace sv
