#pragma once

namespace sv {

class CurrencyExchangeAnimation;
class Scene;
class Screen;
struct GameContent;

// The shop's gem packs tab, "ShopTabCanvas": three pack cards side by side, each with its art,
// its gems and a price button that buys it from the store. The prices read "..." until the
// store has given them. Gems the store delivers while the tab is there fly from their pack to
// the wallet through `flight` (none: they are only credited).
Screen* BuildGemPacksTab(Scene& scene, const GameContent& content,
                         CurrencyExchangeAnimation* flight = nullptr);

}  // namespace sv
