/*
 * Builds the screens that follow a run: rank progress, the rank-up presentation with its three
 * dialogs, and the offer to double the coins. BuildRankScreens is the entry point. It prepares the
 * shared text sprite sheets, builds the screens, links their components to each other and to the
 * objects in RankScreenLinks, and leaves the screens switched off. Each component gets its clicks
 * through a Ref, so a button does nothing once its component is gone.
 */
#include "game/scenes/screens/rank_screens.h"

#include <cmath>
#include "engine/core/scene.h"

#include "engine/render/animator.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/content/rank_table_loader.h"
#include "game/powerups/powerup_list.h"
#include "game/presentation/progress_bar_ui.h"
#include "game/progression/double_coins_system.h"
#include "game/progression/new_rank_ui.h"
#include "game/progression/rank_rewards_ui.h"
#include "game/progression/ranking_up_ui.h"
#include "game/progression/rankup_system.h"
#include "game/progression/unlock_card_ui.h"
#include "game/scenes/screens/appear_on_show.h"
#include "game/scenes/screens/rank_bar_sparkles.h"
#include "game/scenes/screens/screen_kit.h"
#include "game/scenes/screens/text_sprite_sheets.h"
#include "game/shop/buy_indicator_icon.h"
#include "game/tutorials/tutorial_game.h"

namespace sv {

namespace kit = screen_kit;

namespace {

// Screens after a run draw above the run's own screens, the presentation above the rank screen.
constexpr int kRankScreenOrder = 40;
constexpr int kRankUpScreenOrder = 41;
constexpr int kOfferScreenOrder = 42;

// Positions inside a dialog count from the panel's centre, so x runs from -500 to 500 and y from
// -320 to 320.
constexpr Vec2 kPanelSize{1000, 640};
constexpr Vec2 kPanelCentre{0, 30};
constexpr float kTitleY = 256;  // the panel's title band
constexpr Vec2 kContinueAt{0, -262};
constexpr Vec2 kContinueSize{420, 120};

constexpr Color kBackdrop{0.02f, 0.03f, 0.09f, 0.84f};
constexpr Color kTitleColor{0.62f, 0.9f, 1.0f, 1};
constexpr Color kGold{1.0f, 0.84f, 0.3f, 1};
constexpr Color kBody{0.86f, 0.9f, 1.0f, 1};

// Dims the run behind a screen and takes every touch that misses its dialog.
void Backdrop(Scene& scene, GameObject* screen) {
  // The picture stays a raycast target, unlike the decorative images, because it has to catch
  // touches. Call this before adding the dialog, so that the dialog comes after it in the screen.
  kit::Picture(kit::Stretched(scene, "Backdrop", screen), nullptr, kBackdrop);
}

// The dialog panel with its title.
GameObject* DialogPanel(Scene& scene, const SpriteCatalogue& sprites, GameObject* screen,
                        const std::string& name, const std::string& title) {
  // Returns the panel with only its heading in place; the caller adds the content and the buttons
  // as children.
  GameObject* panel = kit::Element(scene, name, screen, kPanelCentre, kPanelSize);
  kit::Picture(panel, sprites.Find("panel_dialog", "rank screens"))->preserveAspect = false;
  Text* heading =
      kit::Label(kit::Element(scene, "Title", panel, {0, kTitleY}, {900, 100}), title, 56);
  heading->color = kTitleColor;
  AppearOnShow::AddTo(*panel);
  return panel;
}

// The label starts empty, so a text that never changes has to be set by the caller, as the offer's
// hint is.
Text* PanelLabel(Scene& scene, GameObject* parent, const std::string& name, Vec2 at, Vec2 size,
                 float fontSize, Color color, FontFace face = FontFace::Bold) {
  Text* label = kit::Label(kit::Element(scene, name, parent, at, size), "", fontSize, face);
  label->color = color;
  return label;
}

// The reward picture with a ring of small copies that pop out around it and fade as the
// reward arrives.
void AddRewardBurst(Scene& scene, GameObject* icon) {
  // One clip drives the icon and its pieces. A track with an empty name animates the icon itself,
  // and the others find their piece by its child name, so the names of the pieces and of their
  // tracks must match.
  constexpr int kPieces = 8;
  constexpr float kSeconds = 0.7f;
  constexpr Vec2 kReach{165, 92};  // an oval that keeps clear of the title and amount
  // Neither the icon nor the pieces get a sprite here, because the reward is not known yet.
  // Whoever sets the icon's picture has to set the pieces' too.
  kit::Picture(icon, nullptr);
  auto* animator = icon->AddComponent<Animator>();
  AnimationClip clip("Appear", kSeconds);
  clip.Track("", AnimProperty::Scale)
      .Key(0, {0.5f, 0.5f})
      .Key(0.25f, {1.12f, 1.12f}, Ease::OutQuad)
      .Key(0.4f, {1, 1}, Ease::InOutQuad);
  for (int i = 0; i < kPieces; ++i) {
    std::string name = "Burst" + std::to_string(i);
    // Eight pieces stand 45 degrees apart, and the half step turns the ring by 22.5 degrees so
    // that none lies straight above or beside the icon. Piece 0 lands at about (152, 35) and piece
    // 1 at about (63, 85).
    float angle = 6.2831853f * (static_cast<float>(i) + 0.5f) / kPieces;
    Vec2 at{kReach.x * std::cos(angle), kReach.y * std::sin(angle)};
    // The pieces start with zero alpha, so none is seen before its own track begins.
    kit::Picture(kit::Element(scene, name, icon, at, {44, 44}), nullptr, {1, 1, 1, 0});
    // Pieces start 0, 0.04 or 0.08 seconds in, so the ring does not pop out all at once. The
    // latest holds its full alpha until 0.43 seconds. Longer delays must keep start + 0.35 below
    // kSeconds, or the keys fall out of order.
    float start = 0.04f * static_cast<float>(i % 3);
    clip.Track(name, AnimProperty::Scale)
        .Key(start, {0.2f, 0.2f})
        .Key(start + 0.3f, {1, 1}, Ease::OutBack)
        .Key(kSeconds, {0.6f, 0.6f}, Ease::InQuad);
    clip.Track(name, AnimProperty::Alpha)
        .Key(start, {1})
        .Key(start + 0.35f, {1})
        .Key(kSeconds, {0}, Ease::InQuad);
  }
  // The clip is moved away here, so every track has to be added before this line.
  animator->AddClip(std::move(clip));
}

Button* ContinueButton(Scene& scene, const SpriteCatalogue& sprites, GameObject* panel,
                       std::function<void()> onClick) {
  return kit::MakeButton(scene, "ContinueButton", panel, kContinueAt, kContinueSize,
                         sprites.Find("button_primary", "rank screens"), "CONTINUE",
                         std::move(onClick));
}

// The rank bar group: rank label, EXP label and the bar with its sparkles.
void BuildRankProgress(Scene& scene, const SpriteCatalogue& sprites, GameObject* panel,
                       RankupSystem* rankup) {
  // The group covers the whole panel, so its children use the panel's coordinates and the view for
  // a rank still in progress can be switched as one object.
  GameObject* group = kit::Stretched(scene, "CanLevelUp", panel);
  Text* rank = PanelLabel(scene, group, "RankText", {0, 110}, {800, 110}, 76, Color::White());
  // The label keeps the address of the shared badge sheet, which BuildRankScreens fills before any
  // screen is built.
  rank->spriteSheet = &text_sprite_sheets::RankBadges();
  Text* exp = PanelLabel(scene, group, "ExpAmountText", {0, 10}, {800, 80}, 60, kGold);

  GameObject* bar = kit::Element(scene, "ExpBar", group, {0, -105}, {800, 48});
  kit::Picture(bar, sprites.Find("progress_frame", "rank bar"))->preserveAspect = false;
  Image* fill = kit::Picture(kit::Stretched(scene, "Fill", bar),
                             sprites.Find("progress_fill_gold", "rank bar"));
  fill->preserveAspect = false;
  // The bar grows by showing more of a full-size picture from the left, not by changing the
  // picture's width. It starts empty.
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillOrigin = Image::FillOrigin::Left;
  fill->fillAmount = 0;

  rankup->canLevelUpGO = group;
  rankup->rankText = rank;
  rankup->expAmountText = exp;
  auto* slider = bar->AddComponent<ProgressBarUI>();
  slider->fill = fill;
  rankup->expBarSlider = slider;
  // The sparkles are a child of the bar and not of the fill, so their anchors measure the full
  // width of the bar.
  rankup->particleEffect_expBar = AddRankBarSparkles(scene, bar, sprites);
}

// The other view of the same dialog, for a player who has no rank left to gain. It lies over the
// same area as the CanLevelUp group and starts hidden, so exactly one of the two is active at
// first.
void BuildMaxLevel(Scene& scene, GameObject* panel, RankupSystem* rankup) {
  GameObject* group = kit::Stretched(scene, "MaxLevelReached", panel);
  Text* title = PanelLabel(scene, group, "MaxRankText", {0, 95}, {800, 110}, 68, Color::White());
  title->spriteSheet = &text_sprite_sheets::RankBadges();
  // The tag puts a badge from the label's sheet in front of the words and picks it by the highest
  // rank, so the sheet needs an entry with that index.
  title->text = "<sprite=" + std::to_string(RankupSystem::maxRank) + ">MAX RANK";
  Text* coins = PanelLabel(scene, group, "CoinAmountText", {0, -35}, {800, 100}, 76, kGold);
  group->SetActive(false);
  rankup->maxLevelReachedGO = group;
  rankup->maxLevel_coinAmountText = coins;
}

// The component is added before the panel is filled, because the two helpers store their groups,
// labels and bar in it.
RankupSystem* BuildRankScreen(Scene& scene, const SpriteCatalogue& sprites) {
  Screen* screen = kit::MakeScreen(scene, "RankCanvas", kRankScreenOrder);
  auto* rankup = screen->gameObject().AddComponent<RankupSystem>();
  Backdrop(scene, &screen->gameObject());
  GameObject* panel = DialogPanel(scene, sprites, &screen->gameObject(), "Dialog", "RANK PROGRESS");
  BuildRankProgress(scene, sprites, panel, rankup);
  BuildMaxLevel(scene, panel, rankup);
  Ref<RankupSystem> ref = rankup;
  ContinueButton(scene, sprites, panel, [ref] {
    if (RankupSystem* r = ref.Get()) r->Button_Continue();
  });
  return rankup;
}

// One screen of the presentation: a dialog whose Continue tells the presentation to go on.
GameObject* PresentationScreen(Scene& scene, const SpriteCatalogue& sprites, GameObject* canvas,
                               const std::string& name, const std::string& title,
                               RankingUpUI* rankingUp) {
  GameObject* panel = DialogPanel(scene, sprites, canvas, name, title);
  Ref<RankingUpUI> ref = rankingUp;
  ContinueButton(scene, sprites, panel, [ref] {
    if (RankingUpUI* r = ref.Get()) r->Button_Continue();
  });
  return panel;
}

// All three dialogs sit at the same place on one canvas and share one RankingUpUI, so their
// Continue buttons all call the same method. Which dialog the click belongs to is for that
// component to know.
RankingUpUI* BuildRankUpScreen(Scene& scene, const SpriteCatalogue& sprites) {
  Screen* screen = kit::MakeScreen(scene, "RankupCanvas", kRankUpScreenOrder);
  GameObject* canvas = &screen->gameObject();
  auto* rankingUp = canvas->AddComponent<RankingUpUI>();
  Backdrop(scene, canvas);

  GameObject* badge = PresentationScreen(scene, sprites, canvas, "NewRank", "NEW RANK!", rankingUp);
  // The picture and the label are not handed to NewRankUI as pointers, so only their names and
  // their place under the badge tell them apart. Take care when renaming or moving them; the same
  // goes for the other two dialogs.
  kit::Picture(kit::Element(scene, "RankIcon", badge, {0, 62}, {240, 240}), nullptr);
  PanelLabel(scene, badge, "RankText", {0, -112}, {800, 90}, 72, kGold);
  badge->AddComponent<NewRankUI>()->sprites = &sprites;

  GameObject* card =
      PresentationScreen(scene, sprites, canvas, "UnlockCard", "CARD UNLOCKED!", rankingUp);
  kit::Picture(kit::Element(scene, "UnlockedIcon", card, {-260, 20}, {240, 240}), nullptr);
  // Room for five lines of the longest card's description under its name.
  GameObject* cardText = kit::Element(scene, "Description", card, {130, 10}, {560, 360});
  PanelLabel(scene, cardText, "NameText", {0, 110}, {560, 80}, 56, kGold);
  Text* description = PanelLabel(scene, cardText, "DescriptionText", {0, -60}, {560, 220}, 36,
                                 kBody, FontFace::Regular);
  description->wrap = true;
  card->AddComponent<UnlockCardUI>()->sprites = &sprites;

  GameObject* reward =
      PresentationScreen(scene, sprites, canvas, "RankRewards", "RANK REWARD", rankingUp);
  GameObject* rewardText = kit::Element(scene, "Description", reward, {0, 20}, {800, 320});
  // The icon's centre is 80 units above the panel's, 20 from its parent and 60 of its own. The
  // highest pieces add 85 and half their size, 22, and so reach 187, below the title's box, which
  // ends at 206.
  AddRewardBurst(scene, kit::Element(scene, "RewardIcon", rewardText, {0, 60}, {170, 170}));
  PanelLabel(scene, rewardText, "AmountText", {0, -95}, {800, 100}, 84, kGold);
  auto* rewards = reward->AddComponent<RankRewardsUI>();
  rewards->coinIcon = sprites.Find("coin_icon", "rank reward");
  rewards->gemIcon = sprites.Find("gem_icon", "rank reward");

  // Collects the cards whose unlock level equals the rank exactly, in list order. With cards at
  // levels 2, 3 and 3, rank 3 yields two entries and rank 4 none. The list is looked up at each
  // call, so it need not exist while the screens are built; without it the result is empty.
  rankingUp->cardsUnlockedAt = [](int rank) {
    std::vector<CardUnlock> unlocked;
    if (const PowerupList* list = PowerupList::Instance()) {
      for (const Card& c : list->GetPowerups()) {
        if (c.unlockLevel == rank) unlocked.push_back({c.name, c.description, c.icon});
      }
    }
    return unlocked;
  };
  rankingUp->newRankUIRef = badge;
  rankingUp->unlockCardUIRef = card;
  rankingUp->rankRewardsUIRef = reward;
  return rankingUp;
}

// Turns the offer's existing object into a screen instead of making a new one. The offer must not
// be null; BuildRankScreens checks that first.
void BuildOfferScreen(Scene& scene, const SpriteCatalogue& sprites, DoubleCoinsSystem* offer) {
  GameObject* object = &offer->gameObject();
  object->SetActive(false);  // shown when the offer is made
  object->AddComponent<Screen>()->sortOrder = kOfferScreenOrder;
  Backdrop(scene, object);
  GameObject* panel = DialogPanel(scene, sprites, object, "Dialog", "DOUBLE YOUR COINS");
  offer->doubledCoinsText =
      PanelLabel(scene, panel, "DoubledCoinsText", {0, 60}, {900, 120}, 84, kGold);
  // Two lines at the size of the other dialogs' body text, inside the panel's frame.
  Text* hint = PanelLabel(scene, panel, "Hint", {0, -80}, {760, 100}, 36, kBody, FontFace::Regular);
  hint->text = "Watch a short video to collect this run's coins once more";
  hint->wrap = true;
  // Both handlers share this Ref. The buttons are 360 wide and centred at -200 and 200, which
  // leaves 40 units between them.
  Ref<DoubleCoinsSystem> ref = offer;
  // Side by side, both clear of the panel's lower corner brackets.
  kit::MakeButton(scene, "WatchButton", panel, {-200, -262}, {360, 120},
                  sprites.Find("button_gold", "double coins"), "WATCH", [ref] {
                    if (DoubleCoinsSystem* o = ref.Get()) o->Button_WatchAd();
                  });
  kit::MakeButton(scene, "NoButton", panel, {200, -262}, {360, 120},
                  sprites.Find("button_secondary", "double coins"), "NO THANKS", [ref] {
                    if (DoubleCoinsSystem* o = ref.Get()) o->Button_No();
                  });
}

// The marker component sits on the outer object and the picture on a child, so switching the
// picture off leaves the component itself active.
BuyIndicatorIcon* BuildShopBuyMarker(Scene& scene, const SpriteCatalogue& sprites,
                                     GameObject* gameOverCanvas) {
  GameObject* object = kit::Element(scene, "ShopBuyMarker", gameOverCanvas, {0, 0}, {56, 56});
  auto* marker = object->AddComponent<BuyIndicatorIcon>();
  marker->powerups = true;
  marker->ships = true;
  // Asks the powerup list anew at each call, and answers false while there is no list.
  marker->anyCardLevelsUpWithCoins = [] {
    const PowerupList* list = PowerupList::Instance();
    return list && list->AnyCardLevelsUpWithCoins();
  };
  GameObject* icon = kit::Stretched(scene, "Icon", object);
  kit::Picture(icon, sprites.Find("icon_alert", "buy marker"), kGold);
  marker->icon = icon;
  return marker;
}

}  // namespace

RankupSystem* BuildRankScreens(Scene& scene, const SpriteCatalogue& sprites, const RankTable& ranks,
                               const RankScreenLinks& links) {
  // The sheets come first, because the labels built below point at the badge sheet and take their
  // badges from it by index.
  text_sprite_sheets::FillRankBadges(sprites, ranks);
  text_sprite_sheets::Wallet(sprites);

  RankupSystem* rankup = BuildRankScreen(scene, sprites);
  RankingUpUI* rankingUp = BuildRankUpScreen(scene, sprites);
  GameObject* canvas = &rankup->gameObject();
  rankingUp->rankingCanvas = canvas;
  // BuildRankScreen has to run before this line, since it is what sets canLevelUpGO; otherwise a
  // null pointer would be passed on.
  rankingUp->canLevelUpGO = rankup->canLevelUpGO;

  rankup->rankupCanvas = &rankingUp->gameObject();
  rankup->doubleCoinSystem = links.doubleCoins;
  rankup->GameOverCanvas = links.gameOverCanvas;
  rankup->tutorialManager = links.tutorialManager;
  // The marker is a child of the game-over canvas, so without that canvas there is none and
  // shopBuyIndicatorIcon is not set.
  if (links.gameOverCanvas) {
    rankup->shopBuyIndicatorIcon = BuildShopBuyMarker(scene, sprites, links.gameOverCanvas);
  }
  // A run without the double-coins offer gets no offer screen; the rank screens are then linked to
  // a null offer.
  if (DoubleCoinsSystem* offer = links.doubleCoins) {
    offer->gameoverCanvas = links.gameOverCanvas;
    offer->tutorialManager = links.tutorialManager;
    BuildOfferScreen(scene, sprites, offer);
  }

  // Both canvases are switched off only after everything is built and linked. The offer's object
  // was already switched off in BuildOfferScreen, so none of the three shows until it is
  // activated.
  canvas->SetActive(false);
  rankingUp->gameObject().SetActive(false);
  return rankup;
}

}  // namespace sv
