#include "game/scenes/screens/death_screens.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/content/game_content.h"
#include "game/presentation/label_pop.h"
#include "game/presentation/progress_bar_ui.h"
#include "game/progression/double_coins_system.h"
#include "game/progression/run_coins_label.h"
#include "game/run/extra_life_popup.h"
#include "game/run/game_over_logic.h"
#include "game/run/player_death.h"
#include "game/run/resume_countdown.h"
#include "game/scenes/screens/screen_kit.h"
#include "game/scenes/templates/explosion.h"

namespace sv {

namespace kit = screen_kit;

namespace {

// Above the in-run display and the rank screens; the ad clip draws above everything.
constexpr int kGameOverOrder = 20;
constexpr int kCountdownOrder = 45;
constexpr int kReviveOrder = 50;

// The burst the player ship goes up in, one of the explosion effects of the enemy data.
constexpr const char* kPlayerExplosion = "ShipBurst";

constexpr Color kDim{0.02f, 0.03f, 0.09f, 0.62f};
constexpr Color kSubtitle{0.72f, 0.82f, 1.0f, 1};
constexpr Color kTitleOutline{0.05f, 0.08f, 0.25f, 1};
constexpr Color kCoinGold{1.0f, 0.84f, 0.35f, 1};

const Sprite* Art(const GameContent& content, const char* name, const char* who) {
  return content.sprites->Find(name, who);
}

// A full-screen veil that darkens the frozen game and keeps touches from it.
void Veil(Scene& scene, GameObject* screen) {
  GameObject* veil = kit::Stretched(scene, "Veil", screen);
  kit::Picture(veil, nullptr, kDim);
}

Text* Title(Scene& scene, GameObject* parent, const char* text, Vec2 position, float size) {
  GameObject* element = kit::Element(scene, "Title", parent, position, {900, size * 1.3f});
  Text* label = kit::Label(element, text, size);
  label->outlineWidth = size * 0.05f;
  label->outlineColor = kTitleOutline;
  return label;
}

// A glyph from assets/ui/icons sitting left of a button's caption.
void Glyph(Scene& scene, Button* button, const Sprite* icon, float x, float size) {
  GameObject* glyph = kit::Element(scene, "Icon", &button->gameObject(), {x, 0}, {size, size});
  kit::Picture(glyph, icon)->raycastTarget = false;
}

// Moves a button's caption right to make room for its glyph.
void ShiftCaption(Button* button, float dx) {
  if (GameObject* caption = button->gameObject().FindChild("Caption")) {
    if (auto* rt = caption->GetComponent<RectTransform>()) rt->anchoredPosition.x += dx;
  }
}

// Moves a label built elsewhere onto `parent` at the screen's layout.
void PlaceLabel(GameObject* label, GameObject* parent, Vec2 position, Vec2 size, float fontSize) {
  if (!label) return;
  label->transform.SetParent(parent, false);
  if (auto* rt = label->GetComponent<RectTransform>()) {
    rt->SetAnchor({0.5f, 0.5f});
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
  }
  if (auto* text = label->GetComponent<Text>()) text->fontSize = fontSize;
}

template <class T>
std::function<void()> Call(T* target, void (T::*method)()) {
  Ref<T> ref(target);
  return [ref, method] {
    if (T* t = ref.Get()) (t->*method)();
  };
}

ExtraLifePopup* BuildRevivePopup(Scene& scene, const GameContent& content) {
  const char* who = "revive offer";
  Screen* screen = kit::MakeScreen(scene, "ExtraLifeCanvas", kReviveOrder);
  GameObject* root = &screen->gameObject();
  auto* popup = root->AddComponent<ExtraLifePopup>();
  popup->PopupTime = content.tuning.extraLifePopup.PopupTime;
  Veil(scene, root);

  GameObject* panel = kit::Element(scene, "Panel", root, {0, 20}, {1000, 640});
  kit::Picture(panel, Art(content, "panel_dialog", who));
  Title(scene, panel, "CONTINUE?", {0, 246}, 72);
  GameObject* heart = kit::Element(scene, "Heart", panel, {0, 120}, {120, 120});
  kit::Picture(heart, Art(content, "icon_heart", who));
  GameObject* subtitle = kit::Element(scene, "Subtitle", panel, {0, 28}, {860, 50});
  kit::Label(subtitle, "Revive where you fell and keep flying", 36, FontFace::Regular)->color =
      kSubtitle;

  // The bar empties on real time while the game stands still.
  GameObject* frame = kit::Element(scene, "TimerFrame", panel, {0, -50}, {800, 48});
  kit::Picture(frame, Art(content, "progress_frame", who))->preserveAspect = false;
  GameObject* fillObject = kit::Stretched(scene, "TimerFill", frame);
  Image* fill = kit::Picture(fillObject, Art(content, "progress_fill_gold", who));
  fill->preserveAspect = false;
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillOrigin = Image::FillOrigin::Left;
  fill->raycastTarget = false;
  auto* bar = frame->AddComponent<ProgressBarUI>();
  bar->fill = fill;
  popup->TimerSlider = bar;

  Button* watch = kit::MakeButton(scene, "WatchAdButton", panel, {0, -170}, {460, 120},
                                  Art(content, "button_primary", who), "REVIVE",
                                  Call(popup, &ExtraLifePopup::Button_WatchAd));
  Glyph(scene, watch, Art(content, "icon_video", who), -120, 64);
  ShiftCaption(watch, 30);
  Button* pay = kit::MakeButton(scene, "PayWithCashButton", panel, {0, -170}, {460, 120},
                                Art(content, "button_gold", who), "REVIVE  2<sprite=1>",
                                Call(popup, &ExtraLifePopup::Button_PayWithCash));
  popup->WatchAdButton = watch;
  popup->PayWithCashButton = pay;

  GameObject* noObject = kit::Element(scene, "NoThanks", root, {0, -390}, {360, 80});
  Text* noLabel = kit::Label(noObject, "NO THANKS", 40);
  noLabel->color = kSubtitle;
  noLabel->raycastTarget = true;
  auto* no = noObject->AddComponent<Button>();
  no->targetGraphic = noLabel;
  no->pressedScale = 0.95f;
  no->onClick.AddListener(Call(popup, &ExtraLifePopup::Button_No));
  return popup;
}

ResumeCountdown* BuildResumeCountdown(Scene& scene) {
  // The driver sits on an object of its own so that it runs while its screen is hidden.
  GameObject* driver = scene.Create("ResumeCountdown");
  auto* countdown = driver->AddComponent<ResumeCountdown>();
  Screen* screen = kit::MakeScreen(scene, "ResumeCountdownCanvas", kCountdownOrder);
  GameObject* root = &screen->gameObject();
  GameObject* ready = kit::Element(scene, "GetReady", root, {0, 210}, {900, 80});
  Text* readyLabel = kit::Label(ready, "GET READY", 56);
  readyLabel->outlineWidth = 3;
  readyLabel->outlineColor = kTitleOutline;
  GameObject* number = kit::Element(scene, "Number", root, {0, 0}, {500, 340});
  Text* label = kit::Label(number, "3", 280);
  label->outlineWidth = 12;
  label->outlineColor = kTitleOutline;
  number->AddComponent<LabelPop>();
  countdown->countdownText = label;
  countdown->canvas = root;
  return countdown;
}

void BuildGameOverScreen(Scene& scene, const GameContent& content, GameObject* root,
                         GameOverLogic* logic, DoubleCoinsSystem* doubleCoins) {
  const char* who = "game-over screen";
  auto* screen = root->AddComponent<Screen>();
  screen->sortOrder = kGameOverOrder;
  Veil(scene, root);
  Title(scene, root, "GAME OVER", {0, 380}, 120);

  GameObject* panel = kit::Element(scene, "ScorePanel", root, {0, 90}, {900, 380});
  Image* panelImage = kit::Picture(panel, Art(content, "panel_dialog", who));
  panelImage->preserveAspect = false;
  // The run's distance and best distance, written by the records, go on the panel.
  PlaceLabel(root->FindChild("GameOverScoreText"), panel, {0, 72}, {820, 120}, 88);
  PlaceLabel(root->FindChild("GameOverHighScoreText"), panel, {0, -32}, {820, 66}, 48);
  GameObject* coins = kit::Element(scene, "GameOverCoinsText", panel, {0, -112}, {820, 60});
  Text* coinsText = kit::Label(coins, "", 42);
  coinsText->color = kCoinGold;
  auto* coinsLine = coins->AddComponent<RunCoinsLabel>();
  coinsLine->offer = doubleCoins;
  coinsLine->label = coinsText;

  Button* retry = kit::MakeButton(scene, "RetryButton", root, {0, -215}, {460, 130},
                                  Art(content, "button_primary", who), "RETRY",
                                  Call(logic, &GameOverLogic::Button_Retry));
  Glyph(scene, retry, Art(content, "icon_retry", who), -110, 64);
  ShiftCaption(retry, 30);

  struct Round {
    const char* name;
    const char* icon;
    void (GameOverLogic::*action)();
  };
  const Round rounds[] = {
      {"ShopButton", "icon_shop", &GameOverLogic::Button_CustomiseShip},
      {"LeaderboardButton", "icon_leaderboard", &GameOverLogic::Button_Leaderboard},
      {"AchievementsButton", "icon_achievements", &GameOverLogic::Button_Achievements},
      {"ShareButton", "icon_share", &GameOverLogic::Button_Share},
  };
  float x = -270;
  for (const Round& r : rounds) {
    Button* button = kit::MakeButton(scene, r.name, root, {x, -390}, {130, 130},
                                     Art(content, "button_round", who), "", Call(logic, r.action));
    Glyph(scene, button, Art(content, r.icon, who), 0, 68);
    x += 180;
  }
  // The rank screens put the shop's buy marker on the screen; it belongs on the shop button.
  if (GameObject* marker = root->FindChild("ShopBuyMarker")) {
    if (GameObject* shop = root->FindChild("ShopButton")) {
      marker->transform.SetParent(shop, false);
      auto* rt = marker->GetComponent<RectTransform>();
      if (!rt) rt = marker->AddComponent<RectTransform>();
      rt->SetAnchor({0.85f, 0.85f});
      rt->anchoredPosition = {0, 0};
      rt->sizeDelta = {48, 48};
    }
  }
}

}  // namespace

void BuildDeathScreens(Scene& scene, const GameContent& content, const DeathScreenLinks& links) {
  GameObject* scripts = links.scripts;
  if (!scripts) return;
  auto* death = scripts->AddComponent<PlayerDeath>();
  auto* gameOver = scripts->AddComponent<GameOverLogic>();
  gameOver->storePageLink = content.settings.links.storePage;

  ExtraLifePopup* popup = BuildRevivePopup(scene, content);
  popup->resumeCountdown = BuildResumeCountdown(scene);
  if (links.gameOverCanvas)
    BuildGameOverScreen(scene, content, links.gameOverCanvas, gameOver, links.doubleCoins);

  if (const ExplosionKind* burst = content.enemies.FindExplosion(kPlayerExplosion)) {
    // The first death freezes the game for the revive offer in the frame of the hit: the
    // ship's burst runs on real time so that the player still sees it explode.
    death->PlayerExplosionPrefab = templates::Explosion(*burst, *content.sprites, true);
  } else {
    Log::Warning(std::string("the player ship's explosion \"") + kPlayerExplosion +
                 "\" is not in the enemy data; the ship will vanish without one");
  }
  death->Player = links.player;
  death->ExtraLifePopupRef = popup;
  death->GameOverCanvas = links.gameOverCanvas;
  death->RankCanvas = links.rankCanvas;
  death->GameUICanvas = links.gameUICanvas;
}

}  // namespace sv
