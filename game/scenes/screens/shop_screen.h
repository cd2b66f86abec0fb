#pragma once
#include "game/scenes/screens/shop_wallet.h"

namespace sv {

class Scene;
struct GameContent;

// The shop's frame: its title, the wallet and the Back button that returns to the game. The
// wallet comes back for whatever pays the player in the shop.
ShopWallet BuildShopScreen(Scene& scene, const GameContent& content);

}  // namespace sv
