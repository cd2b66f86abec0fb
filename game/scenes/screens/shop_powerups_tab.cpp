#include "game/scenes/screens/shop_powerups_tab.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/content/game_content.h"
#include "game/scenes/screens/powerup_popup_screen.h"
#include "game/scenes/screens/screen_kit.h"
#include "game/scenes/screens/shop_layout.h"
#include "game/storefront/powerup_level_indicator.h"
#include "game/storefront/powerup_selected_popup.h"
#include "game/storefront/powerup_shop.h"
#include "game/storefront/powerup_shop_item.h"

namespace sv {

namespace kit = screen_kit;

namespace {

// A slot is drawn at the size of its tile art; the whole grid shrinks to fit the tab.
constexpr Vec2 kSlotSize{300, 400};
constexpr Vec2 kGap{44, 30};
constexpr float kMargin = 24;  // kept clear around the grid inside the content area

// Where the pieces sit on the tile art: the picture window, the name band, the bottom band.
constexpr Vec2 kPictureAt{0, 67};
constexpr float kNameBandY = -78;
constexpr float kBottomBandY = -142;
constexpr Vec2 kBandSize{244, 48};

constexpr Color kName{0.92f, 0.95f, 1.0f, 1};
constexpr Color kBuy{0.45f, 1.0f, 0.5f, 1};
constexpr Color kLocked{0.78f, 0.8f, 0.9f, 1};
constexpr Color kOutline{0.03f, 0.04f, 0.15f, 0.95f};

Text* SlotText(Scene& scene, GameObject* slot, const char* name, Vec2 at, Vec2 size, float fontSize,
               Color color) {
  Text* label = kit::Label(kit::Element(scene, name, slot, at, size), "", fontSize);
  label->color = color;
  label->outlineWidth = 2;
  label->outlineColor = kOutline;
  label->shrinkToFit = true;
  return label;
}

// One strip of the level bar: a row of ten pips shown up to its fill fraction.
Image* BarStrip(Scene& scene, GameObject* bar, const char* name, const Sprite* sprite) {
  Image* strip = kit::Picture(kit::Stretched(scene, name, bar), sprite);
  strip->preserveAspect = false;
  strip->type = Image::Type::Filled;
  strip->fillMethod = Image::FillMethod::Horizontal;
  strip->fillOrigin = Image::FillOrigin::Left;
  strip->raycastTarget = false;
  return strip;
}

void BuildLevelBar(Scene& scene, const SpriteCatalogue& sprites, GameObject* slot) {
  GameObject* bar = kit::Element(scene, "LevelBar", slot, {0, kBottomBandY}, {240, 24});
  auto* indicator = bar->AddComponent<PowerupLevelIndicator>();
  indicator->background =
      BarStrip(scene, bar, "Background", sprites.Find("level_bar_off", "level bar"));
  indicator->fill = BarStrip(scene, bar, "Fill", sprites.Find("level_bar_on", "level bar"));
  indicator->overlay =
      BarStrip(scene, bar, "Overlay", sprites.Find("level_bar_gloss", "level bar"));
  bar->SetActive(false);
}

// The hint that the next level is within the coins: a green arrow that keeps beating.
void BuildUpgradeIcon(Scene& scene, const SpriteCatalogue& sprites, GameObject* slot) {
  GameObject* icon = kit::Element(scene, "UpgradeIcon", slot, {112, 162}, {84, 84});
  kit::Picture(icon, sprites.Find("icon_upgrade", "powerup slot"))->raycastTarget = false;
  auto* animator = icon->AddComponent<Animator>();
  AnimationClip beat("Beat", 0.9f);
  beat.loop = true;
  beat.Track("", AnimProperty::Scale)
      .Key(0, {1, 1})
      .Key(0.18f, {1.16f, 1.16f}, Ease::OutQuad)
      .Key(0.45f, {1, 1}, Ease::InOutQuad)
      .Key(0.9f, {1, 1});
  animator->AddClip(std::move(beat));
  animator->defaultClip = "Beat";
  icon->SetActive(false);
}

// The template of one slot: the tile with the card's picture, name, buy label or level bar,
// and the lock that covers it until the player's rank reaches the card.
Template PowerupSlot(const SpriteCatalogue& sprites) {
  return [&sprites](GameObject& slot) {
    Scene& scene = slot.scene();
    auto* rect = slot.AddComponent<RectTransform>();
    rect->SetAnchor({0, 1});
    rect->anchoredPosition = {kSlotSize.x / 2, -kSlotSize.y / 2};
    rect->sizeDelta = kSlotSize;
    Image* tile = kit::Picture(&slot, sprites.Find("card_tile", "powerup slot"));
    tile->preserveAspect = false;
    auto* item = slot.AddComponent<PowerupShopItem>();
    item->sprites = &sprites;
    item->buttonImage = tile;
    auto* button = slot.AddComponent<Button>();
    button->pressedScale = 0.96f;
    Ref<PowerupShopItem> ref = item;
    button->onClick.AddListener([ref] {
      if (PowerupShopItem* i = ref.Get()) i->SelectPowerup();
    });

    kit::Picture(kit::Element(scene, "Icon", &slot, kPictureAt, {184, 184}), nullptr)
        ->raycastTarget = false;
    GameObject* lock = kit::Element(scene, "LockedIcon", &slot, kPictureAt, {112, 112});
    kit::Picture(lock, sprites.Find("icon_lock", "powerup slot"))->raycastTarget = false;
    SlotText(scene, &slot, "LockedText", {0, (kNameBandY + kBottomBandY) / 2}, {kBandSize.x, 116},
             30, kLocked)
        ->wrap = true;
    SlotText(scene, &slot, "NameText", {0, kNameBandY}, kBandSize, 34, kName);
    SlotText(scene, &slot, "BuyText", {0, kBottomBandY}, kBandSize, 40, kBuy)->text = "BUY";
    BuildLevelBar(scene, sprites, &slot);
    BuildUpgradeIcon(scene, sprites, &slot);
  };
}

// The content area of a tab, in reference pixels: the full width between the tab bar and
// the bottom margin.
GameObject* ContentArea(Scene& scene, GameObject* canvas) {
  GameObject* area = kit::Stretched(scene, "PowerupsArea", canvas);
  auto* rect = area->GetComponent<RectTransform>();
  rect->sizeDelta = {0, -(shop_layout::kContentTop + shop_layout::kContentBottom)};
  rect->anchoredPosition = {0, (shop_layout::kContentBottom - shop_layout::kContentTop) / 2};
  return area;
}

// The grid's size at full scale, and the scale that fits it into the narrowest content area
// (the 1920-wide reference; wider windows only add room at the sides).
struct GridFit {
  Vec2 size;
  float scale;
};

GridFit FitGrid(int cards) {
  int columns = std::max(1, PowerupShop::ColumnsFor(cards));
  int rows = PowerupShop::kRows;
  Vec2 size{columns * kSlotSize.x + (columns - 1) * kGap.x,
            rows * kSlotSize.y + (rows - 1) * kGap.y};
  Vec2 room{1920 - 2 * kMargin,
            1080 - shop_layout::kContentTop - shop_layout::kContentBottom - 2 * kMargin};
  return {size, std::min({1.0f, room.x / size.x, room.y / size.y})};
}

}  // namespace

Screen* BuildPowerupsTab(Scene& scene, const GameContent& content, BoughtPopup* announcement) {
  const SpriteCatalogue& sprites = *content.sprites;
  Screen* screen = kit::MakeScreen(scene, "PowerupsTabCanvas", shop_layout::kTabSortOrder);
  GameObject* area = ContentArea(scene, &screen->gameObject());

  GridFit fit = FitGrid(static_cast<int>(content.cards.size()));
  GameObject* grid = kit::Element(scene, "PowerupGrid", area, {0, 0}, fit.size);
  grid->transform.localScale = {fit.scale, fit.scale};
  auto* shop = grid->AddComponent<PowerupShop>();
  shop->powerupItemSlotPrefab = PowerupSlot(sprites);
  shop->offset = {kSlotSize.x + kGap.x, -(kSlotSize.y + kGap.y)};
  shop->powerupSelectPopup = BuildPowerupPopup(scene, content, announcement);
  return screen;
}

}  // namespace sv
