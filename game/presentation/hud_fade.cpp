/*
 * Sets the display's alpha afresh in each Update. The CanvasGroup on its own object switches at
 * once with the menu, while the lines move gradually toward a target chosen by ShipUnder, which
 * compares the ship's bounds with the line's rectangle on the screen.
 */
#include "game/presentation/hud_fade.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace sv {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

float MoveToward(float value, float target, float step) {
  return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

}  // namespace

bool HudFade::ShipUnder(const CanvasGroup& line) const {
  GameObject* flyer = ship.Get();
  if (!flyer || !flyer->ActiveInHierarchy()) return false;
  auto* picture = flyer->GetComponent<SpriteRenderer>();
  auto* element = line.GetComponent<RectTransform>();
  if (!picture || !element || !picture->IsVisible()) return false;
  const Camera& camera = scene().Part<Camera>();
  Rect world = picture->Bounds();
  Vec2 low = camera.WorldToScreenPoint({world.x, world.y});
  Vec2 high = camera.WorldToScreenPoint({world.x + world.w, world.y + world.h});
  Rect onScreen{low.x, low.y, high.x - low.x, high.y - low.y};
  return Overlap(onScreen, element->ScreenRect());
}

void HudFade::Update() {
  GameObject* menu = hiddenWhileShown.Get();
  bool hidden = menu && menu->ActiveInHierarchy();
  if (auto* group = GetComponent<CanvasGroup>()) {
    group->alpha = hidden ? 0.0f : 1.0f;
    group->blocksRaycasts = !hidden;
    group->interactable = !hidden;
  }
  // The step is sized to cross the gap between 1 and fadedAlpha in fadeSeconds: with the defaults,
  // a 0.02 s frame moves 0.75 * 0.02 / 0.2 = 0.075, so ten frames.
  float step =
      fadeSeconds > 0 ? (1 - fadedAlpha) * engine().time.unscaledDeltaTime / fadeSeconds : 1.0f;
  for (const Ref<CanvasGroup>& ref : lines) {
    CanvasGroup* line = ref.Get();
    if (!line) continue;
    float target = ShipUnder(*line) ? fadedAlpha : 1.0f;
    // Behind the menu a line jumps to its target, so no half-finished fade is left to play when
    // the display returns.
    line->alpha = hidden ? target : MoveToward(line->alpha, target, step);
  }
}

}  // namespace sv
