#pragma once

namespace sv {

class CurrencyExchangeAnimation;
class GameObject;
class RectTransform;
class Scene;
class ShopMoneyIndicator;
struct GameContent;

// The shop's wallet element and the flight that brings coins and gems into it. A payment
// earned in the shop is stored at once (PayCurrency), then shown with
// flight->AddCurrency(type, amount, from, fadeTime): the labels count up as the pictures land.
struct ShopWallet {
  ShopMoneyIndicator* indicator = nullptr;
  CurrencyExchangeAnimation* flight = nullptr;
  RectTransform* coinLabel = nullptr;  // the coin label's glyph, where coin pictures land
  RectTransform* gemLabel = nullptr;   // the gem label's glyph, where gem pictures land
};

// Rank, coins and gems in pills at the top right of the shop's header band, on `parent` (the
// shop frame's screen), and the flying pictures on a screen of their own above the tabs and
// popups.
ShopWallet BuildShopWallet(Scene& scene, const GameContent& content, GameObject* parent);

}  // namespace sv
