#pragma once

namespace sv {

class Scene;
struct GameContent;

// The shop's frame: its title, the wallet and the Back button that returns to the game.
void BuildShopScreen(Scene& scene, const GameContent& content);

}  // namespace sv
