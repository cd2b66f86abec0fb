#include "game/scenes/screens/dock_to_shown_panel.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace sv {

void DockToShownPanel::Dock() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  for (const Ref<RectTransform>& ref : panels) {
    RectTransform* panel = ref.Get();
    if (!panel || !panel->gameObject().ActiveInHierarchy()) continue;
    Vec2 size = panel->Size();
    Vec2 corner = panel->LocalPosition() + Vec2{size.x / 2, -size.y / 2};
    self->SetLocalPosition(corner + offset);
    return;
  }
}

}  // namespace sv
