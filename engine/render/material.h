#pragma once
#include <optional>
#include <string_view>

#include "engine/render/draw_list.h"

namespace sv {

// The material resources by name: "Default", "WhiteFlash" (the silhouette drawn white, the hit
// flash) and "Additive" (glows and sparks). Anything else is not a material.
std::optional<Material> LoadMaterial(std::string_view name);
const char* MaterialName(Material material);

}  // namespace sv
