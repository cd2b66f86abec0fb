/*
 * Lays out the texts and the EXP bar shown during a run, and the two record labels of the
 * game-over canvas. Nothing is updated here: labels start empty and the bar starts at zero, and
 * pointers to them are returned in small structs for the caller to pass on to the components that
 * write the values. The objects belong to the scene, so the structs are mere handles.
 */
#include "game/scenes/run_hud.h"

#include "engine/core/scene.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/presentation/hud_fade.h"
#include "game/presentation/progress_bar_ui.h"
#include "game/scenes/screens/screen_kit.h"

namespace sv {
namespace {

namespace kit = screen_kit;

constexpr int kHudSortOrder = 5;  // above the world, below every popup
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kBottom{0.5f, 0};
constexpr Vec2 kBarSize{640, 30};

// Makes one bold text in a box of fixed size, 520 by 56. The offset is measured from the given
// anchor, so lines at the right edge need a negative x, and lines hanging from the top a negative
// y.
Text* Line(Scene& scene, GameObject* parent, const char* name, Vec2 anchor, Vec2 at,
           TextAlignH align, float size) {
  GameObject* element = kit::Element(scene, name, parent, at, {520, 56}, anchor);
  return kit::Label(element, "", size, FontFace::Bold, align);
}

}  // namespace

RunHud BuildRunHud(Scene& scene, const SpriteCatalogue& sprites) {
  RunHud hud;
  GameObject* root = &kit::MakeScreen(scene, "RunHud", kHudSortOrder)->gameObject();

  hud.scoreText = Line(scene, root, "ScoreText", kTopLeft, {300, -50}, TextAlignH::Left, 44);
  hud.highScoreText =
      Line(scene, root, "HighScoreText", kTopLeft, {300, -104}, TextAlignH::Left, 32);
  hud.moneyText = Line(scene, root, "MoneyText", kTopRight, {-300, -50}, TextAlignH::Right, 40);
  hud.cashText = Line(scene, root, "CashText", kTopRight, {-300, -104}, TextAlignH::Right, 40);
  root->AddComponent<CanvasGroup>();
  hud.fade = root->AddComponent<HudFade>();
  // Besides the group on the root, each of the four lines gets a CanvasGroup of its own, so
  // HudFade can dim them one by one. The EXP bar and level label are not in this list.
  for (Text* line : {hud.scoreText, hud.highScoreText, hud.moneyText, hud.cashText})
    hud.fade->lines.emplace_back(line->gameObject().AddComponent<CanvasGroup>());

  GameObject* bar = kit::Element(scene, "InGameExpBar", root, {0, 60}, kBarSize, kBottom);
  // The frame and the fill below are stretched to the bar's 640 by 30 whatever the shape of their
  // pictures; keeping the aspect could leave the two out of step.
  kit::Picture(bar, sprites.Find("progress_frame", "EXP bar"))->preserveAspect = false;
  GameObject* fillElement = kit::Stretched(scene, "Fill", bar);
  Image* fill = kit::Picture(fillElement, sprites.Find("progress_fill_cyan", "EXP bar"));
  fill->preserveAspect = false;
  // The fill keeps its full size and is revealed horizontally by fillAmount, from 0 for empty to 1
  // for full, so the picture is not squeezed at low values.
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillAmount = 0;
  hud.expBar = bar->AddComponent<ProgressBarUI>();
  hud.expBar->fill = fill;

  // The x works out as -640 / 2 - 90 = -410. A box 160 wide then ends at -330, 10 short of the
  // bar's left edge at -320, and the right-aligned text sits next to the bar.
  GameObject* level =
      kit::Element(scene, "LevelText", root, {-kBarSize.x / 2 - 90, 60}, {160, 50}, kBottom);
  hud.levelText = kit::Label(level, "", 36, FontFace::Bold, TextAlignH::Right);
  return hud;
}

// Adds to a canvas made elsewhere and does not show or hide it. Since y grows upwards, the score
// at 200 stands above the high score at 120.
GameOverRecords BuildGameOverRecords(Scene& scene, GameObject* canvas) {
  GameOverRecords records;
  GameObject* best = kit::Element(scene, "GameOverHighScoreText", canvas, {0, 120}, {900, 70});
  records.highScoreText = kit::Label(best, "", 52);
  GameObject* score = kit::Element(scene, "GameOverScoreText", canvas, {0, 200}, {900, 80});
  records.scoreText = kit::Label(score, "", 64);
  return records;
}

}  // namespace sv
