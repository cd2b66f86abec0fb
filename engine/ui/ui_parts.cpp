#include "engine/ui/ui_parts.h"

#include <algorithm>
#include <unordered_map>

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
  HandleId handle;
  UiParts parts;
};

uint64_t Key(HandleId id) {
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

std::unordered_map<uint64_t, Entry>& Cache() {
  static auto* cache = new std::unordered_map<uint64_t, Entry>();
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

void DropGone() {
  auto& cache = Cache();
  for (auto it = cache.begin(); it != cache.end();) {
    it = HandleTable::IsLive(it->second.handle) ? std::next(it) : cache.erase(it);
  }
}

}  // namespace

const UiParts& UiParts::Of(const GameObject& object) {
  auto& cache = Cache();
  static size_t sweepAt = 1024;
  HandleId id = object.Handle();
  auto [it, added] = cache.try_emplace(Key(id));
  Entry& e = it->second;
  size_t count = object.Components().size();
  if (added || e.componentCount != count) {
    e.handle = id;
    e.componentCount = count;
    Scan(object, e.parts);
  }
  if (added && cache.size() >= sweepAt) {
    DropGone();
    sweepAt = std::max<size_t>(1024, cache.size() * 2);
    return cache.at(Key(id)).parts;
  }
  return e.parts;
}

}  // namespace sv
