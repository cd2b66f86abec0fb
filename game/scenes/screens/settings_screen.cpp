#include "game/scenes/screens/settings_screen.h"

#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/content/game_content.h"
#include "game/run/menu_logic.h"
#include "game/scenes/screens/appear_on_show.h"
#include "game/scenes/screens/screen_kit.h"

namespace sv {

namespace kit = screen_kit;

namespace {

// Above the menu and the run's display; below the fade.
constexpr int kSettingsOrder = 30;

constexpr Vec2 kPanelSize{1000, 640};
constexpr Vec2 kPanelCentre{0, 20};
constexpr float kTitleY = 252;         // the panel art's title band, in a panel of kPanelSize
constexpr float kHeaderButtonX = 418;  // round buttons at either end of the title band
// The settings panel is taller: two level sliders and five switches.
constexpr Vec2 kSettingsSize{1000, 900};
constexpr float kRowTop = 222;
constexpr float kRowSpacing = 92;
constexpr Vec2 kRowSize{820, 84};
constexpr Vec2 kSliderSize{280, 80};  // the part of a level row that takes presses and drags
constexpr Vec2 kSwitchSize{150, 75};
constexpr Vec2 kButtonSize{270, 100};
constexpr float kButtonSpacing = 290;  // the outer captions stay clear of the corner brackets
constexpr float kButtonsY = -222;
constexpr float kSettingsButtonsY = -346;
constexpr float kButtonFontSize = 34;

constexpr Color kBackdrop{0.02f, 0.03f, 0.09f, 0.78f};
constexpr Color kTitleColor{0.62f, 0.9f, 1.0f, 1};
constexpr Color kGold{1.0f, 0.84f, 0.3f, 1};
constexpr Color kBody{0.86f, 0.9f, 1.0f, 1};
constexpr Color kOnColor{0.55f, 1.0f, 0.78f, 1};
constexpr Color kOffColor{0.62f, 0.66f, 0.8f, 1};
constexpr Color kWarning{1.0f, 0.55f, 0.45f, 1};
constexpr Color kResetVeil{0.01f, 0.01f, 0.05f, 0.7f};

// The builder's art and the menu it wires to.
struct Builder {
  Scene& scene;
  const SpriteCatalogue& sprites;
  Ref<MenuLogic> menu;

  const Sprite* Art(const char* name) const { return sprites.Find(name, "settings screen"); }

  std::function<void()> Call(void (MenuLogic::*method)()) const {
    return [ref = menu, method] {
      if (MenuLogic* m = ref.Get()) (m->*method)();
    };
  }
};

Text* PanelLabel(Scene& scene, GameObject* parent, const char* name, Vec2 at, Vec2 size,
                 const std::string& text, float fontSize, Color color,
                 FontFace face = FontFace::Bold, TextAlignH align = TextAlignH::Center) {
  Text* label =
      kit::Label(kit::Element(scene, name, parent, at, size), text, fontSize, face, align);
  label->color = color;
  return label;
}

// Where the panel art's title band lies in a panel of `size`.
float TitleY(Vec2 size) {
  return kTitleY * size.y / kPanelSize.y;
}

// A dialog panel with its title; it pops in on real time, since the game stands still under it.
GameObject* Dialog(const Builder& b, GameObject* parent, const char* name, const char* title,
                   Vec2 centre, Vec2 size) {
  GameObject* panel = kit::Element(b.scene, name, parent, centre, size);
  kit::Picture(panel, b.Art("panel_dialog"))->preserveAspect = false;
  PanelLabel(b.scene, panel, "Title", {0, TitleY(size)}, {720, 100}, title, 56, kTitleColor);
  AppearOnShow::AddTo(*panel);
  panel->GetComponent<Animator>()->useUnscaledTime = true;
  return panel;
}

// A round button with a glyph, at one end of a panel's title band.
void HeaderButton(const Builder& b, GameObject* panel, const char* name, const char* icon, Vec2 at,
                  void (MenuLogic::*action)()) {
  Button* button = kit::MakeButton(b.scene, name, panel, at, {92, 92}, b.Art("button_round"), "",
                                   b.Call(action));
  kit::Picture(kit::Element(b.scene, "Icon", &button->gameObject(), {0, 0}, {52, 52}), b.Art(icon))
      ->raycastTarget = false;
}

// A wide button with its caption in the game's button size, and a glyph left of the caption
// when `icon` is given.
Button* WideButton(const Builder& b, GameObject* parent, const char* name, Vec2 at, Vec2 size,
                   const char* face, const char* icon, const char* caption,
                   void (MenuLogic::*action)()) {
  constexpr float kPadding = 20;
  constexpr float kGap = 15;
  Button* button =
      kit::MakeButton(b.scene, name, parent, at, size, b.Art(face), "", b.Call(action));
  GameObject* object = &button->gameObject();
  const float glyph = icon ? size.y * 0.5f : 0;
  if (icon) {
    Vec2 glyphAt{-size.x / 2 + kPadding + glyph / 2, 0};
    kit::Picture(kit::Element(b.scene, "Icon", object, glyphAt, {glyph, glyph}), b.Art(icon))
        ->raycastTarget = false;
  }
  // The caption fills what the glyph leaves; a long word shrinks rather than leave the button.
  const float left = -size.x / 2 + kPadding + (icon ? glyph + kGap : 0);
  const float right = size.x / 2 - kPadding;
  GameObject* text =
      kit::Element(b.scene, "Caption", object, {(left + right) / 2, 0}, {right - left, size.y});
  kit::Label(text, caption, kButtonFontSize)->shrinkToFit = true;
  return button;
}

// One switch row: the whole row takes the tap. What the toggle shows while on (the row's "on"
// glyph, a lit switch, "ON") and while off swap as a whole, so the state reads at a glance.
Toggle* SwitchRow(const Builder& b, GameObject* panel, const char* name, float y,
                  const char* caption, const char* onIcon, const char* offIcon) {
  GameObject* row = kit::Element(b.scene, name, panel, {0, y}, kRowSize);
  Image* plate = kit::Picture(row, b.Art("panel_row"));
  plate->preserveAspect = false;
  auto* toggle = row->AddComponent<Toggle>();
  toggle->targetGraphic = plate;
  // Left of the state word; a long caption shrinks rather than run into it.
  PanelLabel(b.scene, row, "Caption", {-75, 0}, {370, 80}, caption, 42, kBody, FontFace::Bold,
             TextAlignH::Left)
      ->shrinkToFit = true;

  const float iconX = -kRowSize.x / 2 + 62;
  const float switchX = kRowSize.x / 2 - 30 - kSwitchSize.x / 2;
  struct Look {
    bool on;
    const char* icon;
    const char* art;
    const char* word;
    Color color;
  };
  const Look looks[] = {{true, onIcon, "switch_on", "ON", kOnColor},
                        {false, offIcon, "switch_off", "OFF", kOffColor}};
  for (const Look& look : looks) {
    GameObject* state = kit::Stretched(b.scene, look.on ? "On" : "Off", row);
    Image* glyph =
        kit::Picture(kit::Element(b.scene, "Icon", state, {iconX, 0}, {64, 64}), b.Art(look.icon));
    glyph->raycastTarget = false;
    if (!look.on) glyph->color = Color{1, 1, 1, 0.55f};
    kit::Picture(kit::Element(b.scene, "Switch", state, {switchX, 0}, kSwitchSize), b.Art(look.art))
        ->raycastTarget = false;
    PanelLabel(b.scene, state, "State", {switchX - kSwitchSize.x / 2 - 62, 0}, {100, 60}, look.word,
               34, look.color)
        ->raycastTarget = false;
    (look.on ? toggle->graphic : toggle->offGraphic) = state;
  }
  toggle->SetIsOnWithoutNotify(true);  // one look at a time from the start
  return toggle;
}

// One level row: its glyph and caption, a slider over a bar, and the level in per cent. The
// slider takes presses and drags over more than the bar's height, so it is easy to catch.
Slider* LevelRow(const Builder& b, GameObject* panel, const char* name, float y,
                 const char* caption, const char* icon) {
  GameObject* row = kit::Element(b.scene, name, panel, {0, y}, kRowSize);
  kit::Picture(row, b.Art("panel_row"))->preserveAspect = false;
  kit::Picture(kit::Element(b.scene, "Icon", row, {-kRowSize.x / 2 + 62, 0}, {64, 64}), b.Art(icon))
      ->raycastTarget = false;
  PanelLabel(b.scene, row, "Caption", {-145, 0}, {230, 80}, caption, 42, kBody, FontFace::Bold,
             TextAlignH::Left)
      ->shrinkToFit = true;

  GameObject* area = kit::Element(b.scene, "Slider", row, {130, 0}, kSliderSize);
  kit::Picture(area, nullptr, Color{1, 1, 1, 0});  // catches presses over the whole area
  auto* slider = area->AddComponent<Slider>();
  slider->pressedScale = 1;
  GameObject* bar = kit::Element(b.scene, "Bar", area, {0, 0}, {kSliderSize.x, 28});
  Image* frame = kit::Picture(bar, b.Art("progress_frame"));
  frame->preserveAspect = false;
  frame->raycastTarget = false;
  slider->targetGraphic = frame;
  GameObject* fillObject = kit::Stretched(b.scene, "Fill", bar);
  fillObject->GetComponent<RectTransform>()->Stretch(3);
  Image* fill = kit::Picture(fillObject, b.Art("progress_fill_cyan"));
  fill->preserveAspect = false;
  fill->raycastTarget = false;
  fill->type = Image::Type::Filled;
  slider->fill = fill;
  GameObject* knob = kit::Element(b.scene, "Handle", area, {0, 0}, {46, 46}, {0, 0.5f});
  auto* knobRect = knob->GetComponent<RectTransform>();
  kit::Picture(knob, b.Art("button_round"))->raycastTarget = false;
  slider->handle = knobRect;

  Text* value =
      PanelLabel(b.scene, row, "Value", {kRowSize.x / 2 - 62, 0}, {90, 60}, "100%", 30, kOnColor);
  value->raycastTarget = false;
  slider->valueText = value;
  return slider;
}

GameObject* BuildSettingsPanel(const Builder& b, GameObject* canvas, MenuLogic* menu) {
  GameObject* panel = Dialog(b, canvas, "SettingsPanel", "SETTINGS", kPanelCentre, kSettingsSize);
  HeaderButton(b, panel, "SettingsBackButton", "icon_close",
               {kHeaderButtonX, TitleY(kSettingsSize)}, &MenuLogic::Button_Settings_Back);

  Ref<MenuLogic> ref(menu);
  auto rowY = [](int i) { return kRowTop - kRowSpacing * static_cast<float>(i); };
  Slider* music = LevelRow(b, panel, "MusicLevel", rowY(0), "Music", "icon_music_on");
  music->onValueChanged.AddListener([ref](float level) {
    if (MenuLogic* m = ref.Get()) m->Slider_Settings_Music(level);
  });
  Slider* sfx = LevelRow(b, panel, "EffectsLevel", rowY(1), "Effects", "icon_sound_on");
  sfx->onValueChanged.AddListener([ref](float level) {
    if (MenuLogic* m = ref.Get()) m->Slider_Settings_SFX(level);
  });
  Toggle* sound = SwitchRow(b, panel, "SoundToggle", rowY(2), "Sound effects", "icon_sound_on",
                            "icon_sound_off");
  sound->onValueChanged.AddListener([ref](bool on) {
    if (MenuLogic* m = ref.Get()) m->Toggle_Settings_Sound(on);
  });
  Toggle* vibrations = SwitchRow(b, panel, "VibrationsToggle", rowY(3), "Vibration",
                                 "icon_vibration_on", "icon_vibration_off");
  vibrations->onValueChanged.AddListener([ref](bool on) {
    if (MenuLogic* m = ref.Get()) m->Toggle_Settings_Vibrations(on);
  });
  Toggle* flashing = SwitchRow(b, panel, "ReducedFlashingToggle", rowY(4), "Reduced flashing",
                               "icon_flash_soft", "icon_flash_soft");
  flashing->onValueChanged.AddListener([ref](bool on) {
    if (MenuLogic* m = ref.Get()) m->Toggle_Settings_ReducedFlashing(on);
  });
  Toggle* notifications = SwitchRow(b, panel, "NotificationsToggle", rowY(5), "Notifications",
                                    "icon_notifications", "icon_notifications");
  notifications->onValueChanged.AddListener([ref](bool on) {
    if (MenuLogic* m = ref.Get()) m->Toggle_Settings_Notifications(on);
  });
  menu->musicSlider = music;
  menu->sfxSlider = sfx;
  menu->soundToggle = sound;
  menu->vibrationsToggle = vibrations;
  menu->reducedFlashingToggle = flashing;
  menu->notificationsToggle = notifications;

  WideButton(b, panel, "RateUsButton", {-kButtonSpacing, kSettingsButtonsY}, kButtonSize,
             "button_gold", "icon_star", "RATE US", &MenuLogic::Button_Settings_RateUs);
  WideButton(b, panel, "CreditsButton", {0, kSettingsButtonsY}, kButtonSize, "button_secondary",
             "icon_info", "CREDITS", &MenuLogic::Button_Settings_Credits);
  WideButton(b, panel, "ResetButton", {kButtonSpacing, kSettingsButtonsY}, kButtonSize,
             "button_secondary", "icon_retry", "RESET", &MenuLogic::Button_Settings_Reset);
  return panel;
}

GameObject* BuildCreditsPanel(const Builder& b, GameObject* canvas) {
  GameObject* panel = Dialog(b, canvas, "CreditsPanel", "CREDITS", kPanelCentre, kPanelSize);
  HeaderButton(b, panel, "CreditsBackButton", "icon_back", {-kHeaderButtonX, kTitleY},
               &MenuLogic::Button_Credits_Back);

  GameObject* logo = kit::Element(b.scene, "Logo", panel, {0, 128}, {520, 110});
  kit::Picture(logo, b.Art("logo"))->raycastTarget = false;
  PanelLabel(b.scene, panel, "Maker", {0, 44}, {800, 56}, "Made with care by Orlune", 40, kGold);
  PanelLabel(b.scene, panel, "Thanks", {0, -8}, {860, 48}, "Thank you for flying with us!", 32,
             kBody, FontFace::Regular);

  WideButton(b, panel, "WebsiteButton", {0, -96}, {460, 100}, "button_primary", "icon_globe",
             "OUR WEB SITE", &MenuLogic::Button_Credits_Website);
  struct Page {
    const char* name;
    const char* caption;
    void (MenuLogic::*action)();
  };
  const Page pages[] = {{"TwitterButton", "TWITTER", &MenuLogic::Button_Credits_Twitter},
                        {"FacebookButton", "FACEBOOK", &MenuLogic::Button_Credits_Facebook},
                        {"InstagramButton", "INSTAGRAM", &MenuLogic::Button_Credits_Instagram}};
  float x = -kButtonSpacing;
  for (const Page& page : pages) {
    WideButton(b, panel, page.name, {x, kButtonsY}, kButtonSize, "button_secondary", nullptr,
               page.caption, page.action);
    x += kButtonSpacing;
  }
  return panel;
}

// The confirmation lies over the settings panel and darkens it; it says plainly what goes.
GameObject* BuildResetPanel(const Builder& b, GameObject* canvas) {
  GameObject* root = kit::Stretched(b.scene, "ResetPanel", canvas);
  kit::Picture(kit::Stretched(b.scene, "Veil", root), nullptr, kResetVeil);
  const Vec2 size{860, 560};
  GameObject* panel = Dialog(b, root, "ResetDialog", "RESET PROGRESS?", {0, 0}, size);

  GameObject* alert = kit::Element(b.scene, "Alert", panel, {0, 110}, {80, 80});
  kit::Picture(alert, b.Art("icon_alert"), kWarning)->raycastTarget = false;
  Text* lost = PanelLabel(b.scene, panel, "Lost", {0, 0}, {740, 130},
                          "Your coins, gems, rank, best distance, powerup cards and bought ships "
                          "will be gone, and the tutorials start over.",
                          34, kBody, FontFace::Regular);
  lost->wrap = true;
  Text* kept = PanelLabel(b.scene, panel, "Kept", {0, -96}, {740, 50},
                          "Your settings and daily rewards stay. This cannot be undone.", 30,
                          kWarning, FontFace::Regular);
  kept->shrinkToFit = true;

  const Vec2 buttonSize{320, 110};
  kit::MakeButton(b.scene, "ResetYesButton", panel, {-180, -194}, buttonSize,
                  b.Art("button_danger"), "RESET", b.Call(&MenuLogic::Button_Reset_Yes));
  kit::MakeButton(b.scene, "ResetNoButton", panel, {180, -194}, buttonSize,
                  b.Art("button_secondary"), "CANCEL", b.Call(&MenuLogic::Button_Reset_No));
  return root;
}

}  // namespace

void BuildSettingsScreen(Scene& scene, const GameContent& content, GameObject* settingsCanvas,
                         MenuLogic* menu) {
  settingsCanvas->AddComponent<Screen>()->sortOrder = kSettingsOrder;
  settingsCanvas->AddComponent<RectTransform>()->Stretch();
  // The backdrop dims the menu and takes every touch that misses the panels.
  kit::Picture(kit::Stretched(scene, "Backdrop", settingsCanvas), nullptr, kBackdrop);

  Builder b{scene, *content.sprites, Ref<MenuLogic>(menu)};
  menu->settingsPanel = BuildSettingsPanel(b, settingsCanvas, menu);
  menu->creditsPanel = BuildCreditsPanel(b, settingsCanvas);
  menu->resetPanel = BuildResetPanel(b, settingsCanvas);
  menu->links = content.settings.links;
  settingsCanvas->SetActive(false);
}

}  // namespace sv
