#pragma once
#include <cstdint>

#include "engine/core/vec2.h"
#include "engine/render/draw_list.h"

namespace sv {

// The two faces the interface uses: body text and titles.
enum class FontFace : uint8_t { Regular, Bold };

// Font measurements for laying out text. Sizes are in the caller's units (reference pixels of
// the interface); every answer scales linearly with `size`, so a layout is the same at any
// window size, on screen and headless.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  // Horizontal pen advance of one glyph.
  virtual float Advance(char32_t codepoint, float size) const = 0;
  // Extra advance between two neighbouring glyphs (usually negative or 0).
  virtual float Kerning(char32_t /*previous*/, char32_t /*next*/, float /*size*/) const {
    return 0;
  }
  // Distance from the baseline up to the top of the tallest glyphs.
  virtual float Ascent(float size) const = 0;
  // Distance from the baseline down to the bottom of the lowest glyphs (positive).
  virtual float Descent(float size) const = 0;
  // Distance between the baselines of two lines of text.
  virtual float LineHeight(float size) const = 0;
};

// Where a glyph's picture lies in a texture and where it sits relative to the pen.
struct GlyphImage {
  TextureId texture = 0;
  Rect uv;   // in the texture, origin top-left, y down
  Rect box;  // relative to the pen on the baseline, y up, in ems (multiply by the font size)
};

// A font that can also draw: it hands out glyph pictures from atlas textures, rasterised near
// the pixel size they are drawn at.
class Font : public FontMetrics {
 public:
  // The picture of `codepoint` for drawing at about `pixelSize` target pixels per em. Returns
  // false when the glyph has no picture (a space, or a run without a renderer).
  virtual bool Glyph(char32_t codepoint, float pixelSize, GlyphImage& out) = 0;
};

// The fonts texts use, set by the program at start-up. Without a registered font, texts lay
// out with FallbackFontMetrics and draw nothing.
class Fonts {
 public:
  static void Set(FontFace face, Font* font);
  // The registered font of `face`, or nullptr.
  static Font* Get(FontFace face);
  // The metrics of `face`: the registered font, or the fallback.
  static const FontMetrics& Metrics(FontFace face);
};

// Plain fixed proportions (every glyph 0.6 em wide), used when no font is registered.
class FallbackFontMetrics : public FontMetrics {
 public:
  float Advance(char32_t codepoint, float size) const override;
  float Ascent(float size) const override { return 0.9f * size; }
  float Descent(float size) const override { return 0.25f * size; }
  float LineHeight(float size) const override { return 1.2f * size; }
};

}  // namespace sv
