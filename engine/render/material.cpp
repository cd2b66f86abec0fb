/*
 * Maps materials to names and back, with MaterialName as the single source of the spelling.
 */
#include "engine/render/material.h"

namespace sv {

std::optional<Material> LoadMaterial(std::string_view name) {
  // A new material needs an entry here and a case in MaterialName.
  for (Material m : {Material::Default, Material::WhiteFlash, Material::Additive}) {
    if (name == MaterialName(m)) return m;
  }
  return std::nullopt;
}

const char* MaterialName(Material material) {
  switch (material) {
    case Material::Default:
      return "Default";
    case Material::WhiteFlash:
      return "WhiteFlash";
    case Material::Additive:
      return "Additive";
  }
  return "Default";
}

}  // namespace sv
