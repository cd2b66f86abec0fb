/*
 * Lays out three gem pack cards in a row and ties each to its own purchase. A constant table
 * describes the packs, and its pointers to members tell BuildCard which ShopManager label and buy
 * method belong to a card. BuildGemPacksTab adds ShopManager to the canvas before the cards,
 * because each card stores its price label there. It also lists the cards' rectangles with their
 * gem amounts in GemDeliveryFlight, next to the animation the caller passed.
 */
#include "game/scenes/screens/shop_gem_packs_tab.h"

#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/content/game_content.h"
#include "game/presentation/currency_exchange_animation.h"
#include "game/scenes/screens/screen_kit.h"
#include "game/scenes/screens/shop_layout.h"
#include "game/storefront/gem_delivery_flight.h"
#include "game/storefront/shop_manager.h"

namespace sv {

namespace kit = screen_kit;

namespace {

// The price labels' text until the store answers.
constexpr const char* kPricePlaceholder = "...";

constexpr float kCanvasHeight = 1080;
constexpr Vec2 kCardSize{500, 680};
// Cards are 500 wide, so this leaves 70 between neighbours, and the three span 1640 of the 1920
// reference width.
constexpr float kCardSpacing = 570;
constexpr SliceBorder kCardBorder{48, 48, 48, 48};
constexpr Color kGold{1.0f, 0.84f, 0.3f, 1};
constexpr Color kRibbonText{0.15f, 0.08f, 0.0f, 1};

// The two member pointers of a row must belong to the same pack. A mixed-up pair would still
// compile, but show one pack's price on a card that buys another.
struct PackCard {
  const char* name;
  int gems;
  const char* art;
  const char* ribbon;  // a tag over the card, or nullptr
  Ref<Text> ShopManager::*priceLabel;
  void (ShopManager::*buy)();
};

constexpr PackCard kPacks[] = {
    {"Pack25", 25, "gem_pack_25", nullptr, &ShopManager::buyGemsCostText_25,
     &ShopManager::Button_BuyGems_25},
    {"Pack50", 50, "gem_pack_50", "POPULAR", &ShopManager::buyGemsCostText_50,
     &ShopManager::Button_BuyGems_50},
    {"Pack100", 100, "gem_pack_100", "BEST VALUE", &ShopManager::buyGemsCostText_100,
     &ShopManager::Button_BuyGems_100},
};

GameObject* BuildCard(Scene& scene, const SpriteCatalogue& sprites, GameObject* area, float x,
                      const PackCard& pack, ShopManager* shop) {
  GameObject* card = kit::Element(scene, pack.name, area, {x, 0}, kCardSize);
  Image* frame = kit::Picture(card, sprites.Find("panel_small", "gem pack card"));
  frame->preserveAspect = false;
  frame->type = Image::Type::Sliced;
  frame->border = kCardBorder;
  frame->raycastTarget = false;

  GameObject* art = kit::Element(scene, "Art", card, {0, 120}, {340, 340});
  kit::Picture(art, sprites.Find(pack.art, "gem pack card"))->raycastTarget = false;

  // The gems: the number and the gem beside it, centred together.
  constexpr float kGemSize = 90, kGap = 14, kRowY = -105;
  GameObject* amount = kit::Element(scene, "Gems", card, {0, kRowY}, {300, 110});
  Text* number = kit::Label(amount, std::to_string(pack.gems), 96, FontFace::Bold);
  number->outlineWidth = 3;
  number->outlineColor = Color{0.02f, 0.05f, 0.18f, 0.9f};
  // Measured only after text, size and face are set, since the centring depends on it. A width of
  // 100 gives a row of 204: the number's centre goes to -52 and the gem's to 57, which keeps the
  // gap of 14.
  float width = number->PreferredSize().x;
  float row = width + kGap + kGemSize;
  amount->GetComponent<RectTransform>()->SetAnchoredPosition({width / 2 - row / 2, kRowY});
  GameObject* gem =
      kit::Element(scene, "GemIcon", card, {row / 2 - kGemSize / 2, kRowY}, {kGemSize, kGemSize});
  kit::Picture(gem, sprites.Find("gem_icon", "gem pack card"))->raycastTarget = false;

  // The handler captures a Ref and a copy of the method pointer, so a tap does nothing once the
  // manager is gone.
  Ref<ShopManager> ref = shop;
  void (ShopManager::*buy)() = pack.buy;
  Button* price =
      kit::MakeButton(scene, "PriceButton", card, {0, -250}, {380, 120},
                      sprites.Find("button_buy", "gem pack card"), kPricePlaceholder, [ref, buy] {
                        if (ShopManager* s = ref.Get()) (s->*buy)();
                      });
  // The label is looked up by its object name; if there is no such child, the manager's label is
  // set to null.
  GameObject* caption = price->gameObject().FindChild("Caption");
  Text* label = caption ? caption->GetComponent<Text>() : nullptr;
  if (label) label->fontSize = 52;
  shop->*pack.priceLabel = label;

  if (pack.ribbon) {
    // Centred on the card's top edge, y 340, so half of its height of 64 stands above the card.
    GameObject* ribbon = kit::Element(scene, "Ribbon", card, {0, kCardSize.y / 2}, {300, 64});
    kit::Picture(ribbon, sprites.Find("button_gold", "gem pack ribbon"))->preserveAspect = false;
    Text* tag = kit::Label(kit::Stretched(scene, "Tag", ribbon), pack.ribbon, 32);
    tag->color = kRibbonText;
    tag->shadowOffset = {0, 0};
  }
  return card;
}

}  // namespace

Screen* BuildGemPacksTab(Scene& scene, const GameContent& content,
                         CurrencyExchangeAnimation* flight) {
  Screen* screen = kit::MakeScreen(scene, "ShopTabCanvas", shop_layout::kTabSortOrder);
  GameObject* canvas = &screen->gameObject();
  auto* shop = canvas->AddComponent<ShopManager>();

  // The tab's content area: full width, between the tab bar and the foot of the screen.
  float height = kCanvasHeight - shop_layout::kContentTop - shop_layout::kContentBottom;
  // With 300 kept clear above and 40 below, the area is 740 high and its centre lies 130 below the
  // screen's.
  float centreY = (shop_layout::kContentBottom - shop_layout::kContentTop) / 2;
  GameObject* area = kit::Element(scene, "GemPacks", canvas, {0, centreY}, {1920, height});
  auto* delivery = canvas->AddComponent<GemDeliveryFlight>();
  delivery->flight = flight;
  delivery->fallbackStart = area->GetComponent<RectTransform>();
  for (size_t i = 0; i < std::size(kPacks); ++i) {
    // Gives -570, 0 and 570. The 1 is the middle index of three packs, so a table of another
    // length needs another offset to stay centred.
    float x = (static_cast<float>(i) - 1) * kCardSpacing;
    GameObject* card = BuildCard(scene, *content.sprites, area, x, kPacks[i], shop);
    delivery->packs.push_back({kPacks[i].gems, card->GetComponent<RectTransform>()});
  }
  return screen;
}

}  // namespace sv
