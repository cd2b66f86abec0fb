#pragma once

namespace sv {

class Scene;
class Screen;
struct GameContent;

// The shop's gem packs tab, "ShopTabCanvas": three pack cards side by side, each with its art,
// its gems and a price button that buys it from the store. The prices read "..." until the
// store has given them.
Screen* BuildGemPacksTab(Scene& scene, const GameContent& content);

}  // namespace sv
