/*
 * Turns a data field into a sprite name for the tuning and weapons loaders, blaming that field
 * when the lookup misses.
 */
#include "game/content/sprite_field.h"

#include "engine/render/sprite_catalogue.h"

namespace sv {

std::string ReadSpriteName(const JsonReader& field, const SpriteCatalogue* sprites) {
  std::string name = field.AsString();
  if (sprites && !sprites->TryFind(name)) {
    field.FailExpected("the name of a sprite in assets/ (an SVG file's name without .svg)");
  }
  return name;
}

}  // namespace sv
