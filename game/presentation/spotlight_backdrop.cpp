/*
 * Cuts a window into a veil by stretching four pieces around it. Each Layout picks the focus
 * afresh, brings its screen rectangle into the veil's own units, limits it to the veil and places
 * the pieces so that they meet without overlapping. Nothing is kept between frames, so a focus
 * that moves or is hidden needs no notice.
 */
#include "game/presentation/spotlight_backdrop.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace sv {

namespace {

// Places a piece over [x0, x1] x [y0, y1] of the veil's own units.
void Cover(RectTransform* piece, float x0, float y0, float x1, float y1) {
  if (!piece) return;
  piece->SetAnchor({0.5f, 0.5f});
  piece->sizeDelta = {std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  piece->SetLocalPosition({(x0 + x1) / 2, (y0 + y1) / 2});
}

}  // namespace

RectTransform* SpotlightBackdrop::Focus() const {
  for (const Ref<RectTransform>& focus : focuses) {
    RectTransform* f = focus.Get();
    if (f && f->gameObject().ActiveInHierarchy()) return f;
  }
  return nullptr;
}

void SpotlightBackdrop::Layout() {
  RectTransform* veil = GetComponent<RectTransform>();
  if (!veil) return;
  Rect all = veil->LocalRect();
  const float left = all.x, bottom = all.y, right = all.x + all.w, top = all.y + all.h;
  // No window: the top piece covers everything.
  float x0 = left, x1 = left, y0 = bottom, y1 = bottom;
  if (RectTransform* focus = Focus()) {
    Rect r = focus->ScreenRect();
    auto low = veil->ScreenToLocal({r.x, r.y});
    auto high = veil->ScreenToLocal({r.x + r.w, r.y + r.h});
    if (low && high) {
      // A focus wholly past the left edge clamps both x0 and x1 to `left`: the window has no width
      // and the right piece fills that band.
      x0 = std::clamp(low->x, left, right);
      x1 = std::clamp(high->x, left, right);
      y0 = std::clamp(low->y, bottom, top);
      y1 = std::clamp(high->y, bottom, top);
    }
  }
  Cover(pieces[0].Get(), left, y1, right, top);
  Cover(pieces[1].Get(), left, bottom, right, y0);
  Cover(pieces[2].Get(), left, y0, x0, y1);
  Cover(pieces[3].Get(), x1, y0, right, y1);
}

}  // namespace sv
