#pragma once
#include <string>
#include <string_view>

#include "engine/render/bitmap.h"

namespace sv {

// Draws an SVG with librsvg and cairo into straight-alpha RGBA pixels of exactly
// width x height (the document is fitted to that box). On a fault `out` is left empty and
// `error` says what went wrong.
bool RasterizeSvgFile(const std::string& file, int width, int height, Bitmap& out,
                      std::string& error);
bool RasterizeSvgData(std::string_view data, int width, int height, Bitmap& out,
                      std::string& error);

}  // namespace sv
