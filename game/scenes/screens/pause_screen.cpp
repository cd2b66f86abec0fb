/*
 * Builds the pause dialog and, when there is an in-run display, the button that opens it, and
 * connects both to one PauseLogic placed on the scripts object. Clicks reach PauseLogic through
 * handlers made by Call, and PauseLogic in turn is given the canvas, the End run button and the
 * pause button to work with. The countdown is looked up once, while the screen is being built.
 */
#include "game/scenes/screens/pause_screen.h"

#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/content/game_content.h"
#include "game/run/pause_logic.h"
#include "game/run/resume_countdown.h"
#include "game/scenes/screens/appear_on_show.h"
#include "game/scenes/screens/screen_kit.h"

namespace sv {

namespace kit = screen_kit;

namespace {

// Above the in-run display, the powerup slots and the game-over screen; below the countdown
// (which follows Resume), the revive offer and the fade.
constexpr int kPauseOrder = 40;

constexpr Vec2 kPanelSize{920, 640};
constexpr Color kVeil{0.02f, 0.03f, 0.09f, 0.72f};
constexpr Color kTitleColor{0.62f, 0.9f, 1.0f, 1};
constexpr Color kTitleOutline{0.05f, 0.08f, 0.25f, 1};
constexpr Color kNote{0.72f, 0.82f, 1.0f, 1};
constexpr Color kHint{1.0f, 0.86f, 0.45f, 1};

// Turns a PauseLogic method into a click handler. The handler keeps a Ref instead of the raw
// pointer and asks it again at each click, so a click that comes after the component is gone does
// nothing.
std::function<void()> Call(PauseLogic* logic, void (PauseLogic::*method)()) {
  Ref<PauseLogic> ref(logic);
  return [ref, method] {
    if (PauseLogic* p = ref.Get()) (p->*method)();
  };
}

// A button with a glyph left of its caption.
Button* GlyphButton(Scene& scene, GameObject* parent, const char* name, Vec2 at, Vec2 size,
                    const Sprite* face, const Sprite* icon, const char* caption,
                    std::function<void()> onClick) {
  Button* button =
      kit::MakeButton(scene, name, parent, at, size, face, caption, std::move(onClick));
  GameObject* object = &button->gameObject();
  // The glyph is a square half as high as the button, with its left edge 36 units inside the
  // button's. For RESUME, 480 by 130, that is a 65-unit glyph centred at x = -240 + 36 + 32.5 =
  // -171.5.
  const float glyph = size.y * 0.5f;
  GameObject* iconObject =
      kit::Element(scene, "Icon", object, {-size.x / 2 + 36 + glyph / 2, 0}, {glyph, glyph});
  kit::Picture(iconObject, icon)->raycastTarget = false;
  // The caption makes room by moving right by half the glyph plus 8 units, 40.5 for RESUME.
  if (GameObject* text = object->FindChild("Caption")) {
    if (auto* rt = text->GetComponent<RectTransform>()) rt->anchoredPosition.x += glyph / 2 + 8;
  }
  return button;
}

// The box is one and a half times the font size high, so size 32 gets 48 units, and a text too
// wide for it shrinks instead of spilling out.
Text* Line(Scene& scene, GameObject* parent, const char* name, float y, float width,
           const char* text, float size, Color color, FontFace face) {
  Text* label =
      kit::Label(kit::Element(scene, name, parent, {0, y}, {width, size * 1.5f}), text, size, face);
  label->color = color;
  label->shrinkToFit = true;
  return label;
}

}  // namespace

PauseLogic* BuildPauseScreen(Scene& scene, const GameContent& content, GameObject* scripts,
                             GameObject* hud) {
  // PauseLogic has to live on the scripts object, so without one nothing is built and the caller
  // gets null.
  if (!scripts) return nullptr;
  const char* who = "pause screen";
  const SpriteCatalogue& sprites = *content.sprites;
  auto* pause = scripts->AddComponent<PauseLogic>();
  if (GameObject* driver = scene.Find("ResumeCountdown"))
    pause->resumeCountdown = driver->GetComponent<ResumeCountdown>();

  GameObject* root = &kit::MakeScreen(scene, "PauseCanvas", kPauseOrder)->gameObject();
  // The frozen game shows dimmed behind the panel; the veil keeps touches from it.
  kit::Picture(kit::Stretched(scene, "Veil", root), nullptr, kVeil);

  GameObject* panel = kit::Element(scene, "PausePanel", root, {0, 10}, kPanelSize);
  kit::Picture(panel, sprites.Find("panel_dialog", who))->preserveAspect = false;
  // This has to stay ahead of the next line, which uses the panel's Animator without a null check
  // and so relies on AddTo having put one there.
  AppearOnShow::AddTo(*panel);
  panel->GetComponent<Animator>()->useUnscaledTime = true;  // the game stands still under it

  Text* title = Line(scene, panel, "Title", 250, 700, "PAUSED", 72, kTitleColor, FontFace::Bold);
  title->outlineWidth = 3.6f;
  title->outlineColor = kTitleOutline;

  GlyphButton(scene, panel, "ResumeButton", {0, 92}, {480, 130},
              sprites.Find("button_primary", who), sprites.Find("icon_play", who), "RESUME",
              Call(pause, &PauseLogic::Button_Resume));
  Button* end = GlyphButton(scene, panel, "EndRunButton", {0, -62}, {380, 100},
                            sprites.Find("button_secondary", who), sprites.Find("icon_home", who),
                            "END RUN", Call(pause, &PauseLogic::Button_EndRun));
  pause->endRunButton = &end->gameObject();
  Line(scene, panel, "EndRunNote", -134, 780, "Ending the run keeps its distance, coins and EXP",
       32, kNote, FontFace::Regular);
  Line(scene, panel, "FlightKeysHint", -200, 800, kFlightKeysHint, 34, kHint, FontFace::Regular);
  Line(scene, panel, "MoreKeysHint", -246, 800, kMoreKeysHint, 34, kHint, FontFace::Regular);
  pause->PauseCanvas = root;

  // Without a display the dialog is still complete, but there is no pause button and PauseLogic's
  // pauseButton is not set.
  if (hud) {
    // In a run the direction keys fly the ship: they move no focus on the display.
    if (auto* display = hud->GetComponent<Screen>()) display->keyboardNavigation = false;
    Button* button = kit::MakeButton(scene, "PauseButton", hud, {0, 0}, {104, 104},
                                     sprites.Find("button_round", who), "",
                                     Call(pause, &PauseLogic::Button_Pause));
    auto* rt = button->gameObject().GetComponent<RectTransform>();
    // Anchored to the middle of the top edge, so the button stays 76 units below it whatever the
    // shape of the screen.
    rt->SetAnchor({0.5f, 1});
    rt->anchoredPosition = {0, -76};
    GameObject* glyph = kit::Element(scene, "Icon", &button->gameObject(), {0, 0}, {58, 58});
    kit::Picture(glyph, sprites.Find("icon_pause", who))->raycastTarget = false;
    pause->pauseButton = &button->gameObject();
  }
  return pause;
}

}  // namespace sv
