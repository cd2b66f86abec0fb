#pragma once

namespace sv {

class Scene;
class ShopMenu;
struct ShopWallet;
struct GameContent;

// The shop's frame: its title, the wallet, the Back button that returns to the game and the tab
// bar. The returned switcher is given its tab screens by the scene; `wallet`, when given,
// receives the wallet for whatever pays the player in the shop.
ShopMenu* BuildShopScreen(Scene& scene, const GameContent& content, ShopWallet* wallet = nullptr);

}  // namespace sv
