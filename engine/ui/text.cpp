#include "engine/ui/text.h"

#include <array>

#include "engine/ui/inline_sprite_sheet.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace sv {

const InlineSpriteSheet& Text::Sheet() const {
  return spriteSheet ? *spriteSheet : InlineSpriteSheet::Default();
}

const TextLayout& Text::LayoutIn(Vec2 box, bool wrapLines) const {
  const InlineSpriteSheet& sheet = Sheet();
  const FontMetrics& metrics = Fonts::Metrics(face);
  Key key{text,      fontSize,    color, face,   alignH,          alignV,
          wrapLines, lineSpacing, box,   &sheet, sheet.Version(), &metrics};
  if (cached_ && key == key_) return layout_;
  TextLayoutSettings settings;
  settings.box = box;
  settings.alignH = alignH;
  settings.alignV = alignV;
  settings.wrap = wrapLines;
  settings.lineSpacing = lineSpacing;
  auto aspect = [&sheet](int index) -> std::optional<float> {
    const Sprite* s = sheet.Find(index);
    if (!s) return std::nullopt;
    if (s->pixelSize.x <= 0 || s->pixelSize.y <= 0) return 1.0f;
    return s->pixelSize.x / s->pixelSize.y;
  };
  layout_ = LayoutRichText(ParseRichText(text, color, fontSize), metrics, aspect, settings);
  for (int missing : layout_.missingSprites) sheet.ReportMissing(missing, text);
  key_ = std::move(key);
  cached_ = true;
  return layout_;
}

const TextLayout& Text::Layout() const {
  Rect rect = UiLayout::NodeOf(gameObject()).rect;
  return LayoutIn({rect.w, rect.h}, wrap);
}

void Text::Populate(UiMesh& mesh, const Rect& rect) {
  const TextLayout& laid = LayoutIn({rect.w, rect.h}, wrap);
  Font* font = Fonts::Get(face);
  const InlineSpriteSheet& sheet = Sheet();
  const float top = rect.y + rect.h, left = rect.x;
  const float pixelScale = mesh.PixelScale();

  auto pass = [&](Vec2 offset, const Color* over) {
    for (const LaidGlyph& g : laid.glyphs) {
      if (g.sprite >= 0) {
        if (over) continue;  // outlines and shadows follow the letters only
        const Sprite* s = sheet.Find(g.sprite);
        if (!s) continue;
        const Rect& b = g.spriteBox;
        mesh.AddRect(s->texture, {left + b.x + offset.x, top - b.y - b.h + offset.y, b.w, b.h},
                     s->uv, {1, 1, 1, g.color.a});
        continue;
      }
      if (!font || g.codepoint == ' ') continue;
      GlyphImage image;
      if (!font->Glyph(g.codepoint, g.size * pixelScale, image)) continue;
      Vec2 pen{left + g.pen.x + offset.x, top - g.pen.y + offset.y};
      Rect r{pen.x + image.box.x * g.size, pen.y + image.box.y * g.size, image.box.w * g.size,
             image.box.h * g.size};
      Color c = over ? Color{over->r, over->g, over->b, over->a * g.color.a} : g.color;
      mesh.AddRect(image.texture, r, image.uv, c);
    }
  };

  if (shadowOffset.x != 0 || shadowOffset.y != 0) pass(shadowOffset, &shadowColor);
  if (outlineWidth > 0) {
    static constexpr std::array<Vec2, 8> kDirections = {Vec2{1, 0},
                                                        Vec2{-1, 0},
                                                        Vec2{0, 1},
                                                        Vec2{0, -1},
                                                        Vec2{0.7071f, 0.7071f},
                                                        Vec2{-0.7071f, 0.7071f},
                                                        Vec2{0.7071f, -0.7071f},
                                                        Vec2{-0.7071f, -0.7071f}};
    for (Vec2 d : kDirections) pass(d * outlineWidth, &outlineColor);
  }
  pass({0, 0}, nullptr);
}

}  // namespace sv
