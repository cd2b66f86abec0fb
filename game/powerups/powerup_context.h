#pragma once
#include "engine/core/scene.h"
#include "game/content/card.h"
#include "game/powerups/powerup_list.h"
#include "game/names/tags.h"

namespace sv {

// The card of catalogue position `id`, or an empty card before the catalogue exists.
inline Card CardOf(int id) {
  const PowerupList* list = PowerupList::Instance();
  return list ? list->GetPowerup(id) : Card{};
}

// A run component on the scripts object, when that object exists.
template <class T>
T* OnScripts(const Scene& scene) {
  GameObject* scripts = scene.FindWithTag(tags::kScripts);
  return scripts ? scripts->GetComponent<T>() : nullptr;
}

}  // namespace sv
