/*
 * Works out a group's effect on an element by walking from the element up through its parents,
 * skipping disabled groups. An alpha of 0.5 below a parent's 0.8 gives 0.4.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_parts.h"

namespace sv {

float CanvasGroup::AlphaAt(const GameObject& object) {
  float alpha = 1;
  for (const GameObject* o = &object; o; o = o->transform.Parent()) {
    bool stop = false;
    for (CanvasGroup* g : UiParts::Of(*o).groups) {
      if (!g->Enabled()) continue;
      alpha *= g->alpha;
      // Only noted here, so the object's remaining groups still count before the walk ends.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->transform.Parent()) {
    bool stop = false;
    for (CanvasGroup* g : UiParts::Of(*o).groups) {
      if (!g->Enabled()) continue;
      // A group that ignores its parents ends the walk earlier, so a non-interactable group above
      // it has no say.
      if (!g->interactable) return false;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return true;
}

}  // namespace sv
