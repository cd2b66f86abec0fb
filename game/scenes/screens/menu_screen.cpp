#include "game/scenes/screens/menu_screen.h"

#include <cmath>
#include <cstdio>

#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/content/game_content.h"
#include "game/flow/level_loader.h"
#include "game/names/profile_keys.h"
#include "game/names/scene_names.h"
#include "game/run/menu_logic.h"
#include "game/scenes/screens/pause_screen.h"
#include "game/scenes/screens/screen_kit.h"

namespace sv {
namespace {

constexpr int kMenuOrder = 10;
constexpr int kFadeOrder = 1000;  // above every other screen
constexpr Color kTitleGlow{0.45f, 0.85f, 1.0f, 1.0f};

// "BEST 1234km", rounded the way every distance is shown.
std::string BestDistanceText() {
  float best = Prefs::GetFloat(profile_keys::kHighscore, 0);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "BEST  %.0fkm", std::round(best));
  return buffer;
}

// A slow breathing of the prompt, so the eye finds it without it nagging: it swells a little and
// dims only slightly, staying well readable against the sky at its faintest.
AnimationClip PulseClip() {
  AnimationClip clip("Pulse", 1.6f);
  clip.loop = true;
  clip.Track("", AnimProperty::Alpha)
      .Key(0, {1.0f})
      .Key(0.8f, {0.85f}, Ease::InOutQuad)
      .Key(1.6f, {1.0f}, Ease::InOutQuad);
  clip.Track("", AnimProperty::Scale)
      .Key(0, {1.0f, 1.0f})
      .Key(0.8f, {1.05f, 1.05f}, Ease::InOutQuad)
      .Key(1.6f, {1.0f, 1.0f}, Ease::InOutQuad);
  return clip;
}

// The title floats gently up and down.
AnimationClip FloatClip() {
  AnimationClip clip("Float", 4.0f);
  clip.loop = true;
  clip.Track("", AnimProperty::Scale)
      .Key(0, {1.0f, 1.0f})
      .Key(2.0f, {1.03f, 1.03f}, Ease::InOutQuad)
      .Key(4.0f, {1.0f, 1.0f}, Ease::InOutQuad);
  return clip;
}

// The cover is switched off once uncovered, so an idle fade costs nothing to draw.
AnimationClip FadeClip(const char* name, float from, float to, float seconds) {
  AnimationClip clip(name, seconds);
  clip.Track("FadeCover", AnimProperty::Alpha).Key(0, {from}).Key(seconds, {to}, Ease::InOutQuad);
  clip.Track("FadeCover", AnimProperty::Active)
      .Key(0, {1.0f})
      .Key(seconds, {to > 0.5f ? 1.0f : 0.0f}, Ease::Step);
  return clip;
}

// A short line at the foot of the menu when this session's progress will not be kept (the log
// says why): the player should not learn it from a balance gone after a restart.
void BuildProgressNotice(Scene& scene, GameObject* menuCanvas) {
  using namespace screen_kit;
  GameObject* notice = Element(scene, "ProgressNotice", menuCanvas, {0, -455}, {1060, 60});
  Image* plate = Picture(notice, nullptr, Color{0.05f, 0.02f, 0.08f, 0.7f});
  plate->raycastTarget = false;
  GameObject* line = Stretched(scene, "ProgressNoticeText", notice);
  Text* text = Label(line, "Progress is not being saved: the profile file cannot be written", 30,
                     FontFace::Regular);
  text->color = Color{1.0f, 0.62f, 0.5f, 1.0f};
}

}  // namespace

void BuildMenuScreen(Scene& scene, const GameContent& content, GameObject* menuCanvas,
                     MenuLogic* menu) {
  using namespace screen_kit;
  const SpriteCatalogue& sprites = *content.sprites;
  menuCanvas->AddComponent<Screen>()->sortOrder = kMenuOrder;
  menuCanvas->AddComponent<RectTransform>()->Stretch();

  // The whole screen is the tap-to-start area; the title and labels lie on top of it but let
  // touches through.
  GameObject* tapArea = Stretched(scene, "TapToStartArea", menuCanvas);
  Picture(tapArea, nullptr, Color::Clear());
  Ref<MenuLogic> menuRef(menu);
  tapArea->AddComponent<Button>()->onClick.AddListener([menuRef] {
    if (MenuLogic* m = menuRef.Get()) m->Button_Menu_TapToStart();
  });

  GameObject* title = Element(scene, "Title", menuCanvas, {0, 250}, {1000, 220});
  Image* logo = Picture(title, sprites.Find("logo", "main menu"));
  logo->raycastTarget = false;
  logo->preserveAspect = true;
  auto* titleMotion = title->AddComponent<Animator>();
  titleMotion->AddClip(FloatClip());
  titleMotion->defaultClip = "Float";

  // Sized so that it still reads in a small window (about 19 px tall at 800x600).
  GameObject* tagline = Element(scene, "Tagline", menuCanvas, {0, 100}, {1400, 70});
  Text* taglineText = Label(tagline, "Drag to fly. Hold to fire.", 46, FontFace::Regular);
  taglineText->color = Color{0.78f, 0.86f, 1.0f, 0.9f};

  GameObject* best = Element(scene, "BestDistance", menuCanvas, {0, 25}, {900, 66});
  Text* bestText = Label(best, BestDistanceText(), 46);
  bestText->color = Color{1.0f, 0.84f, 0.35f, 1};
  bestText->shadowOffset = {0, -3};

  GameObject* prompt = Element(scene, "TapToStart", menuCanvas, {0, -300}, {1200, 110});
  Text* promptText = Label(prompt, "TAP TO START", 76);
  promptText->color = kTitleGlow;
  promptText->outlineWidth = 4;
  promptText->outlineColor = Color{0.02f, 0.05f, 0.18f, 1.0f};
  tapArea->GetComponent<Button>()->focusTarget = prompt;
  auto* pulse = prompt->AddComponent<Animator>();
  pulse->AddClip(PulseClip());
  pulse->defaultClip = "Pulse";

  // The keys fly the ship too.
  GameObject* keys = Element(scene, "ControlsHint", menuCanvas, {0, -388}, {1400, 58});
  Text* keysText = Label(keys, std::string(kFlightKeysHint) + "  \xC2\xB7  " + kMoreKeysHint, 38,
                         FontFace::Regular);
  keysText->color = Color{0.8f, 0.87f, 1.0f, 0.85f};

  // The settings sit in the corner, clear of the title and the prompt.
  Button* settings = MakeButton(scene, "SettingsButton", menuCanvas, {0, 0}, {124, 124},
                                sprites.Find("button_round", "main menu"), "", [menuRef] {
                                  if (MenuLogic* m = menuRef.Get()) m->Button_Menu_Settings();
                                });
  auto* corner = settings->gameObject().GetComponent<RectTransform>();
  corner->SetAnchor({1, 0});
  corner->anchoredPosition = {-96, 96};
  GameObject* gear = Element(scene, "Icon", &settings->gameObject(), {0, 0}, {72, 72});
  Picture(gear, sprites.Find("icon_settings", "main menu"))->raycastTarget = false;

  // The shop, beside the settings; the tutorials hide it until the shop has been shown.
  Button* shop = MakeButton(scene, "ShopButton", menuCanvas, {0, 0}, {124, 124},
                            sprites.Find("button_round", "main menu"), "", [] {
                              if (LevelLoader* loader = LevelLoader::Instance())
                                loader->LoadLevel(scenes::kCustomiseShip);
                            });
  auto* shopCorner = shop->gameObject().GetComponent<RectTransform>();
  shopCorner->SetAnchor({1, 0});
  shopCorner->anchoredPosition = {-246, 96};
  GameObject* cart = Element(scene, "Icon", &shop->gameObject(), {0, 0}, {72, 72});
  Picture(cart, sprites.Find("icon_shop", "main menu"))->raycastTarget = false;

  if (!Prefs::KeepsProgress()) BuildProgressNotice(scene, menuCanvas);
}

void BuildFadeScreen(Scene& scene, LevelLoader* loader) {
  using namespace screen_kit;
  Screen* screen = MakeScreen(scene, "Fade", kFadeOrder);
  GameObject* cover = Stretched(scene, "FadeCover", &screen->gameObject());
  Image* black = Picture(cover, nullptr, Color{0.01f, 0.01f, 0.04f, 1});
  black->raycastTarget = false;
  float seconds = loader ? loader->transitionTime : 1.0f;
  auto* animator = screen->gameObject().AddComponent<Animator>();
  // The cover moves on real time: a screen that stops the game (the settings, opened while a
  // fresh scene still uncovers) must not leave the player looking at black. Every fade starts
  // with the game running, so it lasts the same either way.
  animator->useUnscaledTime = true;
  animator->AddClip(FadeClip("Start", 0, 1, seconds));
  animator->AddClip(FadeClip("End", 1, 0, seconds));
  animator->defaultClip = "End";  // a new scene comes up out of the dark
  if (loader) {
    Ref<Animator> fade(animator);
    loader->transition = [fade](const std::string& trigger) {
      if (Animator* a = fade.Get()) a->SetTrigger(trigger);
    };
  }
}

}  // namespace sv
