/*
 * Builds the shop's money display: a row of three pills and a separate screen on which coin and
 * gem pictures fly. The pills are laid out from right to left, each one pushing the next further
 * from the screen's edge. The indicator gets the text labels to write to, while the flight gets
 * the small marker rects inside the coin and gem pills as its landing places. The indicator also
 * holds the flight, and the returned ShopWallet gives the caller access to both.
 */
#include "game/scenes/screens/shop_wallet.h"

#include "engine/core/scene.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/content/game_content.h"
#include "game/presentation/currency_exchange_animation.h"
#include "game/scenes/screens/screen_kit.h"
#include "game/scenes/screens/shop_layout.h"
#include "game/scenes/screens/text_sprite_sheets.h"
#include "game/storefront/shop_money_indicator.h"

namespace sv {

namespace kit = screen_kit;

namespace {

// The flying pictures draw above the shop's tabs, popups and announcements, below the fade.
constexpr int kFlightSortOrder = 50;

// One row of pills, right-aligned in the header band, vertically centred on it.
constexpr float kRowY = -shop_layout::kHeaderHeight / 2 - 5;
constexpr float kRightMargin = 30;
constexpr float kGap = 14;
constexpr float kPillHeight = 72;
constexpr float kRankWidth = 250;
constexpr float kCoinsWidth = 260;
constexpr float kGemsWidth = 210;
constexpr float kFontSize = 38;
constexpr float kLabelInset = 22;  // between the pill's rim and its label
constexpr SliceBorder kPillBorder{37, 37, 37, 37};

constexpr Color kCoinsColor{1.0f, 0.88f, 0.45f, 1};
constexpr Color kGemsColor{0.72f, 0.95f, 1.0f, 1};
constexpr Color kRankColor{0.92f, 0.94f, 1.0f, 1};

constexpr Vec2 kItemSize{58, 58};
constexpr float kItemSpread = 70;  // reference pixels either side of the start
constexpr float kShortestFlight = 0.45f;
constexpr float kLongestFlight = 1.0f;

struct Pill {
  RectTransform* rect;
  Text* label;
  RectTransform* icon;  // where the label's closing glyph sits
};

// A pill whose right edge lies `right` reference pixels left of the screen's right edge.
Pill MakePill(Scene& scene, const SpriteCatalogue& sprites, GameObject* parent,
              const std::string& name, float right, float width, Color color, TextAlignH align) {
  // Anchored to the parent's top right corner and placed by its centre. With right 30 and width
  // 210 the centre is at x -135, so the pill covers -240 to -30.
  GameObject* pill =
      kit::Element(scene, name, parent, {-right - width / 2, kRowY}, {width, kPillHeight}, {1, 1});
  Image* face = kit::Picture(pill, sprites.Find("wallet_pill", "shop wallet"));
  // Sliced, so the rounded ends keep their shape while the three pills differ in width;
  // preserveAspect would work against that stretch.
  face->type = Image::Type::Sliced;
  face->border = kPillBorder;
  face->preserveAspect = false;
  face->raycastTarget = false;
  GameObject* text = kit::Stretched(scene, "Amount", pill);
  // A negative sizeDelta on a stretched element takes that much off the parent's size: 22 on
  // either side leaves 166 of a 210 wide pill.
  text->GetComponent<RectTransform>()->sizeDelta = {-2 * kLabelInset, 0};
  // Amounts end flush right, so their glyph keeps its place however long the number grows.
  Text* label = kit::Label(text, "", kFontSize, FontFace::Bold, align);
  label->color = color;
  label->shrinkToFit = true;
  // Has no picture of its own. It only marks the square that the label's last glyph fills, centred
  // 22 + 19 = 41 left of the pill's right edge.
  GameObject* icon = kit::Element(scene, "Icon", pill, {-kLabelInset - kFontSize / 2, 0},
                                  {kFontSize, kFontSize}, {1, 0.5f});
  return {pill->GetComponent<RectTransform>(), label, icon->GetComponent<RectTransform>()};
}

CurrencyExchangeAnimation* BuildFlight(Scene& scene, const SpriteCatalogue& sprites) {
  Screen* screen = kit::MakeScreen(scene, "CurrencyFlightCanvas", kFlightSortOrder);
  GameObject* layer = kit::Stretched(scene, "CurrencyFlight", &screen->gameObject());
  auto* flight = layer->AddComponent<CurrencyExchangeAnimation>();
  flight->minAnimDuration = kShortestFlight;
  flight->maxAnimDuration = kLongestFlight;
  flight->spread = kItemSpread;
  flight->coinSprite = sprites.Find("coin_icon", "currency flight");
  flight->gemSprite = sprites.Find("gem_icon", "currency flight");
  // Called with a bare object to turn it into one flying picture. Touches pass through it, so a
  // flight does not block the shop underneath.
  flight->currencyItemPrefab = [](GameObject& root) {
    root.name = "CurrencyItem";
    root.AddComponent<RectTransform>()->sizeDelta = kItemSize;
    auto* image = root.AddComponent<Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
  };
  return flight;
}

}  // namespace

ShopWallet BuildShopWallet(Scene& scene, const GameContent& content, GameObject* parent) {
  const SpriteCatalogue& sprites = *content.sprites;
  text_sprite_sheets::FillRankBadges(sprites, content.ranks);
  text_sprite_sheets::Wallet(sprites);

  GameObject* wallet = kit::Stretched(scene, "Wallet", parent);
  // Running distance from the screen's right edge to the next pill: 30 for gems, 30 + 210 + 14 =
  // 254 for coins, 254 + 260 + 14 = 528 for the rank.
  float right = kRightMargin;
  Pill gems =
      MakePill(scene, sprites, wallet, "Gems", right, kGemsWidth, kGemsColor, TextAlignH::Right);
  right += kGemsWidth + kGap;
  Pill coins =
      MakePill(scene, sprites, wallet, "Coins", right, kCoinsWidth, kCoinsColor, TextAlignH::Right);
  right += kCoinsWidth + kGap;
  Pill rank =
      MakePill(scene, sprites, wallet, "Rank", right, kRankWidth, kRankColor, TextAlignH::Center);
  // Rank badges have a sheet of their own, because in the default sheet the same indices mean the
  // coin and the gem.
  rank.label->spriteSheet = &text_sprite_sheets::RankBadges();

  ShopWallet out;
  out.flight = BuildFlight(scene, sprites);
  // Despite the field names these take the marker rects, not the labels, so that pictures land on
  // the glyph instead of the middle of the number.
  out.flight->coinText = coins.icon;
  out.flight->gemsText = gems.icon;
  out.coinLabel = coins.icon;
  out.gemLabel = gems.icon;

  out.indicator = wallet->AddComponent<ShopMoneyIndicator>();
  out.indicator->coinsAmountText = coins.label;
  out.indicator->gemsAmountText = gems.label;
  out.indicator->rankText = rank.label;
  out.indicator->currencyFlight = out.flight;
  return out;
}

}  // namespace sv
