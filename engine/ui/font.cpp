/*
 * Keeps one font pointer per face, which it never deletes, and answers metric queries with fixed
 * proportions when none is registered.
 */
#include "engine/ui/font.h"

namespace sv {
namespace {
Font* gFonts[2] = {nullptr, nullptr};
}  // namespace

void Fonts::Set(FontFace face, Font* font) {
  gFonts[static_cast<int>(face)] = font;
}

Font* Fonts::Get(FontFace face) {
  return gFonts[static_cast<int>(face)];
}

const FontMetrics& Fonts::Metrics(FontFace face) {
  static const FallbackFontMetrics fallback;
  if (Font* font = Get(face)) return *font;
  return fallback;
}

float FallbackFontMetrics::Advance(char32_t codepoint, float size) const {
  // At size 20 a line break advances 0, other characters 12.
  if (codepoint == '\n') return 0;
  return 0.6f * size;
}

}  // namespace sv
