/*
 * Converts the target's screen corners into the parent's units each frame and sizes and centres
 * the element between them.
 */
#include "game/presentation/screen_rect_follower.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace sv {

void ScreenRectFollower::Follow() {
  RectTransform* self = GetComponent<RectTransform>();
  RectTransform* followed = target.Get();
  GameObject* parent = gameObject().transform.Parent();
  RectTransform* frame = parent ? parent->GetComponent<RectTransform>() : nullptr;
  if (!self || !followed || !frame) return;
  Rect r = followed->ScreenRect();
  auto low = frame->ScreenToLocal({r.x, r.y});
  auto high = frame->ScreenToLocal({r.x + r.w, r.y + r.h});
  // Unless both corners convert, the element keeps its last place and size.
  if (!low || !high) return;
  self->SetAnchor({0.5f, 0.5f});
  // Padding counts on both sides: a width of 100 with padding 10 becomes 120.
  self->sizeDelta = {high->x - low->x + 2 * padding, high->y - low->y + 2 * padding};
  self->SetLocalPosition({(low->x + high->x) / 2, (low->y + high->y) / 2});
}

}  // namespace sv
