#include "game/scenes/screens/daily_reward_screen.h"

#include <algorithm>
#include <string>

#include "engine/core/scene.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/content/game_content.h"
#include "game/presentation/currency_exchange_animation.h"
#include "game/progression/daily_reward_item_ui.h"
#include "game/progression/daily_reward_system.h"
#include "game/scenes/screens/appear_on_show.h"
#include "game/scenes/screens/screen_kit.h"
#include "game/scenes/screens/text_sprite_sheets.h"

namespace sv {

namespace kit = screen_kit;

namespace {

// Above the menu and its settings, below the screens after a run and the fade.
constexpr int kDailyRewardOrder = 35;

constexpr Vec2 kPanelCentre{0, -20};
constexpr Vec2 kPanelSize{1560, 800};
constexpr float kTitleY = 318;
constexpr float kSubtitleY = 236;
constexpr int kTilesPerRow = 7;
constexpr Vec2 kTileSize{190, 276};
constexpr float kTileGap = 14;
constexpr float kTilesTop = 140;  // top edge of the first row, in the panel
constexpr float kButtonsY = -280;
constexpr Vec2 kButtonSize{430, 124};
// The pictures of a claim flying to the wallet.
constexpr Vec2 kFlightItemSize{64, 64};
constexpr float kFlightSpread = 60;  // reference pixels either side of the tile's centre
constexpr float kShortestFlight = 0.5f;
constexpr float kLongestFlight = 1.1f;

constexpr Color kBackdrop{0.02f, 0.03f, 0.09f, 0.84f};
constexpr Color kTitleColor{0.62f, 0.9f, 1.0f, 1};
constexpr Color kGold{1.0f, 0.84f, 0.3f, 1};
constexpr Color kBody{0.86f, 0.9f, 1.0f, 1};
constexpr Color kClaimedVeil{0.02f, 0.03f, 0.09f, 0.6f};
constexpr Color kCheck{0.45f, 1.0f, 0.6f, 1};

const Sprite* Art(const GameContent& content, const char* name) {
  return content.sprites->Find(name, "daily reward");
}

Text* PanelLabel(Scene& scene, GameObject* parent, const std::string& name, Vec2 at, Vec2 size,
                 const std::string& text, float fontSize, Color color,
                 FontFace face = FontFace::Bold) {
  Text* label = kit::Label(kit::Element(scene, name, parent, at, size), text, fontSize, face);
  label->color = color;
  return label;
}

// Where tile `i` of `count` sits: rows of up to seven, each row centred.
Vec2 TilePosition(int i, int count) {
  const int rows = (count + kTilesPerRow - 1) / kTilesPerRow;
  const int row = i / kTilesPerRow;
  const int inRow = std::min(kTilesPerRow, count - row * kTilesPerRow);
  const int column = i % kTilesPerRow;
  const float step = kTileSize.x + kTileGap;
  const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2) * step;
  // Two rows share the space one row of full-size tiles takes.
  const float rowHeight = kTileSize.y + kTileGap;
  const float top = rows == 1 ? kTilesTop : kTilesTop + 40;
  return {x, top - kTileSize.y / 2 - static_cast<float>(row) * rowHeight};
}

// One day's tile: its number, picture and amount, the frame of today's step and the mark of a
// claimed day. The last day of the cycle, the biggest, stands out in gold.
DailyRewardItemUI* BuildTile(Scene& scene, const GameContent& content, GameObject* panel, int i,
                             int count) {
  const bool lastDay = i == count - 1;
  const float scale = count > kTilesPerRow ? 0.78f : 1.0f;
  GameObject* tile =
      kit::Element(scene, "Day" + std::to_string(i + 1), panel, TilePosition(i, count), kTileSize);
  tile->transform.localScale = {scale, scale};
  kit::Picture(tile, Art(content, "card_tile"))->preserveAspect = false;
  auto* ui = tile->AddComponent<DailyRewardItemUI>();
  // The frame: a lit tile a little larger than the tile, under the day's content.
  GameObject* border = kit::Element(scene, "Border", tile, {0, 0}, kTileSize + Vec2{26, 26});
  Image* frame = kit::Picture(border, Art(content, "card_tile_selected"));
  frame->preserveAspect = false;
  frame->raycastTarget = false;
  // A tag over the frame says which day it is.
  GameObject* tag = kit::Element(scene, "TodayTag", border, {0, kTileSize.y / 2 + 8}, {150, 46});
  kit::Picture(tag, Art(content, "button_gold"))->preserveAspect = false;
  Text* today = kit::Label(kit::Stretched(scene, "TodayText", tag), "TODAY", 26);
  today->color = Color{0.24f, 0.12f, 0.0f, 1};
  today->shadowOffset = {};
  border->SetActive(false);
  ui->border = border;

  Text* day = PanelLabel(scene, tile, "DayText", {0, 102}, {170, 50},
                         "DAY " + std::to_string(i + 1), 32, lastDay ? kGold : kTitleColor);
  day->shrinkToFit = true;
  GameObject* picture = kit::Element(scene, "RewardImage", tile, {0, 8}, {120, 120});
  ui->rewardImage = kit::Picture(picture, nullptr);
  ui->rewardImage->preserveAspect = true;
  ui->rewardImage->raycastTarget = false;
  Text* amount = PanelLabel(scene, tile, "RewardAmount", {0, -96}, {170, 56}, "", 42, kGold);
  amount->shrinkToFit = true;
  amount->outlineWidth = 2;
  amount->outlineColor = Color{0.1f, 0.05f, 0.0f, 0.8f};
  ui->rewardAmount = amount;

  // A claimed day is veiled in the tile's own shape and ticked.
  GameObject* claimed = kit::Stretched(scene, "Claimed", tile);
  Image* veil = kit::Picture(claimed, Art(content, "card_tile"), kClaimedVeil);
  veil->preserveAspect = false;
  veil->raycastTarget = false;
  GameObject* check = kit::Element(scene, "Check", claimed, {0, 8}, {110, 110});
  kit::Picture(check, Art(content, "icon_check"), kCheck)->raycastTarget = false;
  claimed->SetActive(false);
  ui->claimedMark = claimed;

  return ui;
}

// A wallet label on a small plate above the panel.
Text* WalletLabel(Scene& scene, const GameContent& content, GameObject* screen,
                  const std::string& name, Vec2 at) {
  // Wide enough for a five-digit balance and its glyph between the plate's corner brackets.
  GameObject* plate = kit::Element(scene, name + "Plate", screen, at, {360, 84});
  kit::Picture(plate, Art(content, "panel_small"))->preserveAspect = false;
  Text* label = PanelLabel(scene, plate, name, {0, 0}, {300, 70}, "", 44, Color::White());
  label->shrinkToFit = true;
  return label;
}

// The layer the claimed coins or gems fly across, above the whole popup.
CurrencyExchangeAnimation* BuildFlight(Scene& scene, const GameContent& content, GameObject* canvas,
                                       Text* coins, Text* gems) {
  GameObject* layer = kit::Stretched(scene, "CurrencyFlight", canvas);
  auto* flight = layer->AddComponent<CurrencyExchangeAnimation>();
  flight->minAnimDuration = kShortestFlight;
  flight->maxAnimDuration = kLongestFlight;
  flight->spread = kFlightSpread;
  flight->coinSprite = Art(content, "coin_icon");
  flight->gemSprite = Art(content, "gem_icon");
  flight->coinText = coins->gameObject().GetComponent<RectTransform>();
  flight->gemsText = gems->gameObject().GetComponent<RectTransform>();
  flight->currencyItemPrefab = [](GameObject& root) {
    root.name = "CurrencyItem";
    root.AddComponent<RectTransform>()->sizeDelta = kFlightItemSize;
    auto* image = root.AddComponent<Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
  };
  return flight;
}

Button* VideoButton(Scene& scene, const GameContent& content, GameObject* panel, Vec2 at) {
  Button* button = kit::MakeButton(scene, "ClaimDoubleButton", panel, at, kButtonSize,
                                   Art(content, "button_gold"), "      CLAIM x2", nullptr);
  GameObject* icon = kit::Element(scene, "VideoIcon", &button->gameObject(),
                                  {-kButtonSize.x / 2 + 78, 0}, {72, 72});
  kit::Picture(icon, Art(content, "icon_video"))->raycastTarget = false;
  return button;
}

}  // namespace

DailyRewardSystem* BuildDailyRewardScreen(Scene& scene, const GameContent& content) {
  text_sprite_sheets::Wallet(*content.sprites);
  Screen* screen = kit::MakeScreen(scene, "DailyRewardCanvas", kDailyRewardOrder);
  GameObject* canvas = &screen->gameObject();
  auto* system = canvas->AddComponent<DailyRewardSystem>();
  system->canvas = canvas;
  kit::Picture(kit::Stretched(scene, "Backdrop", canvas), nullptr, kBackdrop);

  GameObject* panel = kit::Element(scene, "Dialog", canvas, kPanelCentre, kPanelSize);
  kit::Picture(panel, Art(content, "panel_dialog"))->preserveAspect = false;
  PanelLabel(scene, panel, "Title", {0, kTitleY}, {1000, 100}, "DAILY REWARD", 64, kTitleColor);
  Text* subtitle =
      PanelLabel(scene, panel, "Subtitle", {0, kSubtitleY}, {1200, 56},
                 "Come back every day for a bigger reward", 34, kBody, FontFace::Regular);
  subtitle->shrinkToFit = true;
  AppearOnShow::AddTo(*panel);

  system->coinsText = WalletLabel(scene, content, canvas, "CoinsText", {-200, 470});
  system->gemsText = WalletLabel(scene, content, canvas, "GemsText", {200, 470});

  const int count = static_cast<int>(content.dailyRewards.size());
  for (int i = 0; i < count; ++i) {
    DailyReward day = content.dailyRewards[static_cast<size_t>(i)];
    day.itemUI = BuildTile(scene, content, panel, i, count);
    system->dailyRewards.push_back(std::move(day));
  }

  system->claimButton = kit::MakeButton(scene, "ClaimButton", panel, {-240, kButtonsY}, kButtonSize,
                                        Art(content, "button_secondary"), "CLAIM", nullptr);
  system->claimDoubleButton = VideoButton(scene, content, panel, {240, kButtonsY});
  system->claimButton_NoAds =
      kit::MakeButton(scene, "ClaimButtonNoAds", panel, {0, kButtonsY}, kButtonSize,
                      Art(content, "button_primary"), "CLAIM", nullptr);
  system->closeButton = kit::MakeButton(scene, "CloseButton", panel, {0, kButtonsY}, kButtonSize,
                                        Art(content, "button_primary"), "CONTINUE", nullptr);
  system->closeButton->gameObject().SetActive(false);
  system->currencyExchangeAnimaton =
      BuildFlight(scene, content, canvas, system->coinsText.Get(), system->gemsText.Get());
  return system;
}

}  // namespace sv
