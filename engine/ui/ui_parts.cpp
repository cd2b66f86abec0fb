#include "engine/ui/ui_parts.h"

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_events.h"

namespace sv {
namespace {

struct Entry {
  size_t componentCount = 0;
  uint32_t generation = 0;  // of the object whose parts these are; 0 names none
  UiParts parts;
};

// By handle slot: a slot's entry belongs to the object of its generation, and is found again
// when a newcomer takes the slot.
std::vector<std::unique_ptr<Entry>>& Cache() {
  static auto* cache = new std::vector<std::unique_ptr<Entry>>();
  return *cache;
}

void Scan(const GameObject& object, UiParts& parts) {
  parts = UiParts{};
  for (const auto& c : object.Components()) {
    Component* component = c.get();
    if (auto* s = dynamic_cast<Screen*>(component); s && !parts.screen) parts.screen = s;
    if (auto* r = dynamic_cast<RectTransform*>(component); r && !parts.rect) parts.rect = r;
    if (auto* m = dynamic_cast<RectMask*>(component); m && !parts.mask) parts.mask = m;
    if (auto* g = dynamic_cast<CanvasGroup*>(component)) parts.groups.push_back(g);
    if (auto* g = dynamic_cast<Graphic*>(component)) parts.graphics.push_back(g);
    if (auto* s = dynamic_cast<Selectable*>(component)) parts.selectables.push_back(s);
    if (dynamic_cast<UiRaycastFilter*>(component)) parts.hasFilter = true;
  }
}

}  // namespace

const UiParts& UiParts::Of(const GameObject& object) {
  auto& cache = Cache();
  HandleId id = object.Handle();
  if (id.index >= cache.size()) cache.resize(id.index + 1);
  std::unique_ptr<Entry>& slot = cache[id.index];
  if (!slot) slot = std::make_unique<Entry>();
  Entry& e = *slot;
  size_t count = object.Components().size();
  if (e.generation != id.generation || e.componentCount != count) {
    e.generation = id.generation;
    e.componentCount = count;
    Scan(object, e.parts);
  }
  return e.parts;
}

}  // namespace sv
