/*
 * Sorts an object's components by interface role once and hands out the remembered result. The
 * result hangs on the object itself as its note, so it is freed with the object. UiParts::Of
 * compares the remembered component count with the present one and scans again only when they
 * differ.
 */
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

struct Entry : GameObject::InterfaceNote {
  size_t componentCount = 0;
  UiParts parts;
};

void Scan(const GameObject& object, UiParts& parts) {
  // Starts from an empty record, or a second scan would list the same groups, graphics and
  // selectables twice.
  parts = UiParts{};
  for (const auto& c : object.Components()) {
    Component* component = c.get();
    // The tests are independent, so one component can fill several roles; of several screens,
    // rects or masks the first wins.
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
  // Only the interface writes the note, so it is always one of ours.
  auto* e = static_cast<Entry*>(object.interfaceNote.get());
  if (!e) {
    object.interfaceNote = std::make_unique<Entry>();
    e = static_cast<Entry*>(object.interfaceNote.get());
    // No object has this many components, so the check below fails and a new entry is scanned at
    // once.
    e->componentCount = ~size_t{0};
  }
  size_t count = object.Components().size();
  if (e->componentCount != count) {
    e->componentCount = count;
    Scan(object, e->parts);
  }
  return e->parts;
}

}  // namespace sv
