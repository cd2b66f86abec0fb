/*
 * Builds the shop's card dialog as a tree of panels, labels and buttons and hands the parts to a
 * PowerupSelectedPopup on the canvas. The helpers each build one region of the panel and store
 * pointers to its changing parts in the popup, which is why the popup is created before them. Most
 * labels start empty, as their texts depend on the chosen card. Clicks go back to the popup, while
 * a SlidePopupUI on the same canvas moves the panel and a ScaleWithSlide on the panel follows that
 * slide.
 */
#include "game/scenes/screens/powerup_popup_screen.h"

#include "engine/core/scene.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/content/game_content.h"
#include "game/presentation/slide_popup_ui.h"
#include "game/scenes/screens/scale_with_slide.h"
#include "game/scenes/screens/screen_kit.h"
#include "game/scenes/screens/shop_layout.h"
#include "game/scenes/screens/text_sprite_sheets.h"
#include "game/storefront/bought_popup.h"
#include "game/storefront/powerup_selected_popup.h"

namespace sv {

namespace kit = screen_kit;

namespace {

constexpr Vec2 kPanelSize{1000, 640};
// The dialog waits this far below the middle, out of sight, and rises to the middle.
constexpr float kClosedY = -1100;
constexpr float kSlideSpeed = 3400;  // reference pixels per second: about a third of a second
constexpr float kSettleOpenFrom = 0.55f;

// The columns share a panel that reaches from -500 to 500. The 330-unit glow around -290 covers
// -455 to -125 and the 560-unit texts around 170 cover -110 to 450, which leaves 15 units between
// them. The stats box is 20 units wider and leaves only 5.
constexpr float kLeftColumnX = -290;
constexpr float kRightColumnX = 170;
constexpr float kRightColumnWidth = 560;

constexpr Color kTitleColor{0.62f, 0.9f, 1.0f, 1};
constexpr Color kGold{1.0f, 0.84f, 0.3f, 1};
constexpr Color kBody{0.86f, 0.9f, 1.0f, 1};
constexpr Color kPriceOutline{0.05f, 0.06f, 0.2f, 0.85f};
constexpr Color kDisabledButton{0.55f, 0.58f, 0.68f, 0.8f};

// The label starts empty; its text is set later through the returned pointer.
Text* PanelText(Scene& scene, GameObject* parent, const char* name, Vec2 at, Vec2 size,
                float fontSize, Color color, FontFace face = FontFace::Bold,
                TextAlignH align = TextAlignH::Center) {
  Text* label = kit::Label(kit::Element(scene, name, parent, at, size), "", fontSize, face, align);
  label->color = color;
  return label;
}

// The picture with a soft glow behind it and the level under it.
void BuildCardFace(Scene& scene, const SpriteCatalogue& sprites, GameObject* panel,
                   PowerupSelectedPopup* popup) {
  // The glow and the picture share one centre, and the glow is 70 units larger, so a rim of 35
  // units shows on each side.
  GameObject* glow = kit::Element(scene, "IconGlow", panel, {kLeftColumnX, 45}, {330, 330});
  kit::Picture(glow, sprites.Find("glow", "powerup popup"), {0.35f, 0.75f, 1.0f, 0.55f})
      ->raycastTarget = false;
  GameObject* icon = kit::Element(scene, "Icon", panel, {kLeftColumnX, 45}, {260, 260});
  // No sprite is given here, because the picture depends on the card that is selected.
  popup->iconImage = kit::Picture(icon, nullptr);
  popup->iconImage->raycastTarget = false;
  popup->levelText =
      PanelText(scene, panel, "LevelText", {kLeftColumnX, -120}, {320, 70}, 46, kGold);
  popup->levelText->outlineWidth = 2;
  popup->levelText->outlineColor = kPriceOutline;
}

// The two description panels: with the stats text under the description, or the
// description alone.
void BuildDescriptions(Scene& scene, const SpriteCatalogue& sprites, GameObject* panel,
                       PowerupSelectedPopup* popup) {
  // Both variants stretch over the whole panel, so their children use the panel's own coordinates
  // and each variant can be switched as one object. Their texts are both named DescriptionText, so
  // use the popup's pointers to tell them apart.
  GameObject* withStats = kit::Stretched(scene, "StatsDescription", panel);
  Text* description =
      PanelText(scene, withStats, "DescriptionText", {kRightColumnX, 120}, {kRightColumnWidth, 130},
                32, kBody, FontFace::Regular, TextAlignH::Left);
  description->wrap = true;
  description->shrinkToFit = true;
  // The box covers y from -140 to 50 and the description above it ends at 55, so making either one
  // taller makes them overlap.
  GameObject* box = kit::Element(scene, "StatsBox", withStats, {kRightColumnX, -45},
                                 {kRightColumnWidth + 20, 190});
  kit::Picture(box, nullptr, {0.02f, 0.04f, 0.14f, 0.55f})->raycastTarget = false;
  // A child of the box, so its position counts from the box's centre and not from the panel's.
  Text* stats = PanelText(scene, box, "StatsText", {0, 0}, {kRightColumnWidth - 20, 176}, 40,
                          Color::White(), FontFace::Bold, TextAlignH::Left);
  stats->shrinkToFit = true;
  stats->lineSpacing = 1.15f;
  // The label keeps the address of the sheet, so the sheet has to live at least as long as the
  // label.
  stats->spriteSheet = &text_sprite_sheets::NextValue(sprites);

  GameObject* withoutStats = kit::Stretched(scene, "NoStatsDescription", panel);
  Text* only = PanelText(scene, withoutStats, "DescriptionText", {kRightColumnX, 30},
                         {kRightColumnWidth, 300}, 38, kBody, FontFace::Regular, TextAlignH::Left);
  only->wrap = true;
  only->shrinkToFit = true;

  popup->statsDescriptionGO = withStats;
  popup->descriptionText_WithStats = description;
  popup->statsText = stats;
  popup->noStatsDescriptionGO = withoutStats;
  popup->descriptionText_NoStats = only;
  // Only one variant may show at a time, as they cover the same area. The one with stats is the
  // active one to begin with.
  withoutStats->SetActive(false);
}

// Carries the three parts of a new button back to BuildPayButtons. It owns none of them.
struct PayButton {
  Button* button;
  Text* cost;
  Text* noBuy;
};

// Builds one button with two labels in the same place: the price, and a text to show in its stead
// when the card cannot be bought this way.
PayButton BuildPayButton(Scene& scene, GameObject* panel, const char* name, Vec2 at,
                         const Sprite* face, std::function<void()> onClick) {
  Button* button =
      kit::MakeButton(scene, name, panel, at, {370, 108}, face, "", std::move(onClick));
  button->disabledColor = kDisabledButton;
  GameObject* object = &button->gameObject();
  Text* cost = PanelText(scene, object, "CostText", {0, 4}, {340, 90}, 54, Color::White());
  cost->outlineWidth = 3;
  cost->outlineColor = kPriceOutline;
  Text* noBuy = PanelText(scene, object, "NoBuyText", {0, 4}, {340, 90}, 38, Color::White());
  noBuy->outlineWidth = 2;
  noBuy->outlineColor = kPriceOutline;
  noBuy->shrinkToFit = true;
  // The whole object is switched off, so setting the text is not enough to show it: the object
  // must be activated and the price hidden.
  noBuy->gameObject().SetActive(false);
  return {button, cost, noBuy};
}

// The buttons are 370 wide and centred at -200 and 200, so they cover -385 to -15 and 15 to 385,
// with 30 units between them.
void BuildPayButtons(Scene& scene, const SpriteCatalogue& sprites, GameObject* panel,
                     PowerupSelectedPopup* popup) {
  // The handlers ask this Ref at each click, so a click does nothing once the popup is gone.
  Ref<PowerupSelectedPopup> ref = popup;
  PayButton coins = BuildPayButton(scene, panel, "PayCoinsButton", {-200, -226},
                                   sprites.Find("button_gold", "powerup popup"), [ref] {
                                     if (PowerupSelectedPopup* p = ref.Get()) p->PayWithCoins();
                                   });
  PayButton gems = BuildPayButton(scene, panel, "PayGemsButton", {200, -226},
                                  sprites.Find("button_primary", "powerup popup"), [ref] {
                                    if (PowerupSelectedPopup* p = ref.Get()) p->PayWithGems();
                                  });
  popup->payCoinsButton = coins.button;
  popup->payCoins_costText = coins.cost;
  popup->payCoins_noBuyText = coins.noBuy;
  popup->payGemsButton = gems.button;
  popup->payGems_costText = gems.cost;
  popup->payGems_noBuyText = gems.noBuy;
}

void BuildCloseButton(Scene& scene, const SpriteCatalogue& sprites, GameObject* panel,
                      PowerupSelectedPopup* popup) {
  Ref<PowerupSelectedPopup> ref = popup;
  // The button sits on the panel's top right corner at (500, 320) and reaches 4 units past it both
  // ways, to (504, 324).
  Button* close = kit::MakeButton(scene, "CloseButton", panel, {452, 272}, {104, 104},
                                  sprites.Find("button_round", "powerup popup"), "", [ref] {
                                    if (PowerupSelectedPopup* p = ref.Get()) p->DeselectPowerup();
                                  });
  GameObject* glyph = kit::Element(scene, "Icon", &close->gameObject(), {0, 2}, {56, 56});
  kit::Picture(glyph, sprites.Find("icon_close", "powerup popup"))->raycastTarget = false;
}

}  // namespace

PowerupSelectedPopup* BuildPowerupPopup(Scene& scene, const GameContent& content,
                                        BoughtPopup* announcement) {
  const SpriteCatalogue& sprites = *content.sprites;
  text_sprite_sheets::Wallet(sprites);  // the prices' coin and gem
  Screen* screen = kit::MakeScreen(scene, "PowerupSelectCanvas", shop_layout::kPopupSortOrder);
  GameObject* canvas = &screen->gameObject();
  auto* popup = canvas->AddComponent<PowerupSelectedPopup>();
  // The popup keeps this address, so the catalogue behind the content has to outlive the popup.
  popup->sprites = &sprites;
  popup->boughtPopup = announcement;

  // The veil darkens the shop as the dialog comes in; a tap on it sends the dialog away.
  GameObject* veil = kit::Stretched(scene, "BackgroundOverlay", canvas);
  // Fully transparent at first; the slide below receives this image as its overlay.
  Image* overlay = kit::Picture(veil, nullptr, {0, 0, 0, 0});
  Ref<PowerupSelectedPopup> ref = popup;
  veil->AddComponent<Button>()->onClick.AddListener([ref] {
    if (PowerupSelectedPopup* p = ref.Get()) p->DeselectPowerup();
  });

  // The panel starts at the same height the slide knows as its closed position, so the first
  // opening begins where the panel really is.
  GameObject* panel = kit::Element(scene, "PopupPanel", canvas, {0, kClosedY}, kPanelSize);
  kit::Picture(panel, sprites.Find("panel_dialog", "powerup popup"))->preserveAspect = false;
  Text* title = PanelText(scene, panel, "TitleText", {0, 256}, {820, 100}, 60, kTitleColor);
  title->shrinkToFit = true;
  popup->titleText = title;
  BuildCardFace(scene, sprites, panel, popup);
  BuildDescriptions(scene, sprites, panel, popup);
  BuildPayButtons(scene, sprites, panel, popup);
  BuildCloseButton(scene, sprites, panel, popup);

  // The slide moves the panel's RectTransform between -1100 and 0. At 3400 units per second the
  // full way takes 1100 / 3400, about 0.32 seconds, in either direction.
  auto* slide = canvas->AddComponent<SlidePopupUI>();
  slide->direction = EDirection::Vertical;
  slide->canvas = screen;
  slide->content = panel->GetComponent<RectTransform>();
  slide->backgroundBlackOverlay = overlay;
  slide->openSpeed = kSlideSpeed;
  slide->closeSpeed = kSlideSpeed;
  slide->minOpenPosition = kSettleOpenFrom;
  slide->openPosition = 0;
  slide->closedPosition = kClosedY;
  auto* grow = panel->AddComponent<ScaleWithSlide>();
  grow->popup = slide;
  // The popup and the scaling share this one slide, so opening, closing and growing follow the
  // same movement.
  popup->popup = slide;
  return popup;
}

}  // namespace sv
