#pragma once

namespace sv {

class Scene;
class ShopMenu;
struct GameContent;

// The shop's frame: its title, the wallet, the Back button that returns to the game and the tab
// bar. The returned switcher is given its tab screens by the scene.
ShopMenu* BuildShopScreen(Scene& scene, const GameContent& content);

}  // namespace sv
