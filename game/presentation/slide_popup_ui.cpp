/*
 * Slides a panel between a closed and an open position and judges its state by where the panel is.
 * Open and Close set the direction flags; Update measures the open fraction, sets isOpen from it,
 * moves the panel, then dims the overlay by the same fraction. OnDrag moves the panel directly,
 * and Update settles it after release. Plain mode slides along one axis, while advancedTransform
 * uses full positions and also scales the panel.
 */
#include "game/presentation/slide_popup_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"

namespace sv {

namespace {

// Moves `from` straight toward `to` by at most `step`, landing exactly on it.
Vec2 MoveTowards(Vec2 from, Vec2 to, float step) {
  Vec2 d = to - from;
  float distance = std::sqrt(d.x * d.x + d.y * d.y);
  if (distance <= step || distance == 0) return to;
  return from + d * (step / distance);
}

float Distance(Vec2 a, Vec2 b) {
  Vec2 d = b - a;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

void SlidePopupUI::Open() {
  // An inactive panel reads as fraction 0, so it has to be shown before the slide can be measured.
  if (RectTransform* panel = content.Get()) panel->gameObject().SetActive(true);
  isOpening_ = true;
  isClosing_ = false;
}

void SlidePopupUI::Close() {
  isOpening_ = false;
  isClosing_ = true;
}

Vec2 SlidePopupUI::ClosedTarget() const {
  if (advancedTransform) return advanced_closedPosition;
  // The other axis is copied from the panel's current position, so the slide and the distance
  // measured from it involve only the chosen axis.
  Vec2 at = content.Get() ? content.Get()->AnchoredPosition() : Vec2{};
  return direction == EDirection::Vertical ? Vec2{at.x, closedPosition}
                                           : Vec2{closedPosition, at.y};
}

Vec2 SlidePopupUI::OpenTarget() const {
  if (advancedTransform) return advanced_openPosition;
  Vec2 at = content.Get() ? content.Get()->AnchoredPosition() : Vec2{};
  return direction == EDirection::Vertical ? Vec2{at.x, openPosition} : Vec2{openPosition, at.y};
}

float SlidePopupUI::AxisCoordinate() const {
  Vec2 at = content.Get() ? content.Get()->AnchoredPosition() : Vec2{};
  return direction == EDirection::Vertical ? at.y : at.x;
}

float SlidePopupUI::PositionPercentage() const {
  RectTransform* panel = content.Get();
  if (!panel || !panel->gameObject().ActiveInHierarchy()) return 0;
  float span = Distance(ClosedTarget(), OpenTarget());
  // Coinciding targets leave no way to tell open from closed: count the panel as closed.
  if (!(span > 0)) return 0;
  // Closed at -400, open at 0 and the panel at -100 give 300 / 400 = 0.75.
  return Distance(ClosedTarget(), panel->AnchoredPosition()) / span;
}

// Only places the panel. A closed one is hidden by Update, which finds it at fraction 0 with no
// Open pending.
void SlidePopupUI::Start() {
  isOpen = startsOpen;
  RectTransform* panel = content.Get();
  if (!panel) return;
  if (advancedTransform) {
    panel->SetAnchoredPosition(startsOpen ? advanced_openPosition : advanced_closedPosition);
    panel->transform().localScale = startsOpen ? advanced_openScale : advanced_closedScale;
    return;
  }
  Vec2 at = panel->AnchoredPosition();
  float value = startsOpen ? openPosition : closedPosition;
  panel->SetAnchoredPosition(direction == EDirection::Vertical ? Vec2{at.x, value}
                                                               : Vec2{value, at.y});
}

void SlidePopupUI::Update() {
  RectTransform* panel = content.Get();
  if (!panel) return;
  float pp = PositionPercentage();
  float a = AxisCoordinate();

  if (pp != 0) {
    isOpen = true;
  } else {
    isOpen = false;
    if (!isOpening_) panel->gameObject().SetActive(false);
    isClosing_ = false;
  }

  bool held = canDrag && scene().Part<Input>().PointerHeld();
  float dt = engine().time.deltaTime;
  // minOpenPosition is a fraction of the way open: at 0.5, a panel released at 0.4 slides shut and
  // one at 0.6 slides open, unless a pending Open or Close decides. While the pointer is held on a
  // draggable popup neither slide runs, so it does not pull against the drag.
  if ((pp < minOpenPosition && !isOpening_) || isClosing_) {
    if (!held)
      panel->SetAnchoredPosition(
          MoveTowards(panel->AnchoredPosition(), ClosedTarget(), closeSpeed * dt));
  } else if ((pp >= minOpenPosition && a < openPosition) || isOpening_) {
    if (!held)
      panel->SetAnchoredPosition(
          MoveTowards(panel->AnchoredPosition(), OpenTarget(), openSpeed * dt));
  }

  // The exact comparison relies on MoveTowards returning the target itself on its last step. The
  // coordinate was read before this frame's move, so the flag clears on the Update after arrival.
  if (a == openPosition) isOpening_ = false;

  if (Image* overlay = backgroundBlackOverlay.Get()) {
    // Fully open gives half opacity; at 0 the image is switched off.
    overlay->color.a = pp * 0.5f;
    overlay->SetEnabled(overlay->color.a != 0);
  }
  if (advancedTransform)
    panel->transform().localScale =
        advanced_closedScale + (advanced_openScale - advanced_closedScale) * pp;
}

void SlidePopupUI::OnDrag(const PointerEventData& e) {
  if (!canDrag) return;
  RectTransform* panel = content.Get();
  if (!panel) return;
  // A drag cancels a pending Close, so the release is settled by minOpenPosition; a pending Open
  // stays in force.
  isClosing_ = false;
  Screen* screen = canvas.Get();
  float scale = screen ? screen->ScaleFactor() : 1;
  if (!(scale > 0)) scale = 1;
  // Dividing by the canvas scale turns the pointer's movement into layout units: 30 at scale 1.5
  // moves the panel by 20.
  Vec2 delta = e.delta * (1 / scale);
  Vec2 at = panel->AnchoredPosition();
  // Scene data keeps closed below open; a popup laid out the other way still clamps sanely.
  float low = std::min(closedPosition, openPosition), high = std::max(closedPosition, openPosition);
  auto clamp = [low, high](float v) { return std::clamp(v, low, high); };
  if (advancedTransform) {
    at = {clamp(at.x + delta.x), clamp(at.y + delta.y)};
    // Nor may it leave the line between its two positions: a sideways drag of a popup that
    // slides up would leave it off-centre for good, since it settles along one axis only.
    Vec2 lo = advanced_closedPosition, hi = advanced_openPosition;
    at = {std::clamp(at.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x)),
          std::clamp(at.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y))};
  } else if (direction == EDirection::Horizontal) {
    at.x = clamp(at.x + delta.x);
  } else {
    at.y = clamp(at.y + delta.y);
  }
  panel->SetAnchoredPosition(at);
}

}  // namespace sv
