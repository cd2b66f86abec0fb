#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/vec2.h"

namespace sv {

// The size an SVG declares on its root element, in CSS pixels, read without rendering it:
// `width`/`height` (px, pt, pc, mm, cm, in or unitless) and, where they are missing or
// relative, the `viewBox`.
struct SvgSize {
  bool ok = false;
  Vec2 pixels;
  std::string error;  // why the size could not be read, when !ok
};

SvgSize ParseSvgSize(std::string_view text);
// Reads the file's start and parses it; a file that cannot be read is an error.
SvgSize ReadSvgSize(const std::filesystem::path& file);

}  // namespace sv
