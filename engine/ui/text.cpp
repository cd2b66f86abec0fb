/*
 * Lays out a label's text, caches the result and draws it into a mesh. Layout, PreferredSize and
 * Populate all go through LayoutIn, which parses the text, breaks it into lines and, if asked,
 * shrinks it to fit. They share a single cached layout, so a call with another box or other flags
 * replaces it.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/ui/inline_sprite_sheet.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace sv {

const InlineSpriteSheet& Text::Sheet() const {
  return spriteSheet ? *spriteSheet : InlineSpriteSheet::Default();
}

namespace {

bool Fits(const TextLayout& layout, Vec2 box) {
  constexpr float kSlack = 1e-3f;
  return layout.size.x <= box.x + kSlack && layout.size.y <= box.y + kSlack;
}

// Takes the runs by value, so each trial scale starts from the unscaled sizes.
std::vector<RichTextRun> Scaled(std::vector<RichTextRun> runs, float scale) {
  for (RichTextRun& run : runs) run.size *= scale;
  return runs;
}

}  // namespace

const TextLayout& Text::LayoutIn(Vec2 box, bool wrapLines, bool fit) const {
  const InlineSpriteSheet& sheet = Sheet();
  const FontMetrics& metrics = Fonts::Metrics(face);
  // Holds what the layout depends on, including the sheet's version and the font metrics. A new
  // setting that affects layout must be added here, or a stale layout is returned.
  Key key{text, fontSize,  color,    face, alignH, alignV,          wrapLines, lineSpacing,
          fit,  minShrink, richText, box,  &sheet, sheet.Version(), &metrics};
  // The reference points at the member, so its contents change when a later call lays the text out
  // differently.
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
  // Plain text does not pass through ParseRichText, so the size is made usable here for both
  // paths.
  const float size = std::isfinite(fontSize) ? std::max(fontSize, 0.0f) : 0.0f;
  std::vector<RichTextRun> runs =
      richText ? ParseRichText(text, color, size)
               : std::vector<RichTextRun>{
                     {DecodeUtf8(text, RichTextLimits::kMaxCharacters), color, size, -1}};
  layout_ = LayoutRichText(runs, metrics, aspect, settings);
  if (fit && !Fits(layout_, box)) {
    // Every measure grows linearly with the size, so an unwrapped label shrinks by the ratio
    // it is too large; a wrapped one reflows, so its scale is searched for.
    const float least = std::clamp(minShrink, 0.01f, 1.0f);
    float scale = 1;
    if (!wrapLines) {
      const Vec2 size = layout_.size;
      // A label of 300x40 in a box of 200x50 shrinks to 0.667; the height already fits and adds
      // nothing.
      if (size.x > box.x) scale = std::min(scale, box.x / size.x);
      if (size.y > box.y) scale = std::min(scale, box.y / size.y);
      scale = std::max(least, scale);
    } else {
      // `lo` is the largest scale found to fit, or still `least` if no trial did, in which case
      // the text may overflow. Twelve halvings narrow a range of 0.5 to about 0.0001.
      float lo = least, hi = 1;
      for (int step = 0; step < 12; ++step) {
        float mid = 0.5f * (lo + hi);
        (Fits(LayoutRichText(Scaled(runs, mid), metrics, aspect, settings), box) ? lo : hi) = mid;
      }
      scale = lo;
    }
    layout_ = LayoutRichText(Scaled(std::move(runs), scale), metrics, aspect, settings);
  }
  // Reached only when the layout is rebuilt, so an unchanged label does not report its missing
  // sprites again on each draw.
  for (int missing : layout_.missingSprites) sheet.ReportMissing(missing, text);
  key_ = std::move(key);
  cached_ = true;
  return layout_;
}

const TextLayout& Text::Layout() const {
  Rect rect = UiLayout::NodeOf(gameObject()).rect;
  return LayoutIn({rect.w, rect.h}, wrap, shrinkToFit);
}

Vec2 Text::PreferredSize() const {
  // Without wrapping or shrinking, the box affects only where lines are placed, not their size, so
  // a zero box will do.
  return LayoutIn({0, 0}, false, false).size;
}

void Text::Populate(UiMesh& mesh, const Rect& rect) {
  const TextLayout& laid = LayoutIn({rect.w, rect.h}, wrap, shrinkToFit);
  Font* font = Fonts::Get(face);
  const InlineSpriteSheet& sheet = Sheet();
  // The layout runs y down from the top and the mesh y up, so heights are subtracted from the
  // rectangle's top edge.
  const float top = rect.y + rect.h, left = rect.x;
  const float pixelScale = mesh.PixelScale();
  // Nothing is drawn outside the label's rectangle: glyphs are cut at its edges, and those
  // well beyond them are not even looked up.
  const std::optional<Rect> outerClip = mesh.localClip;
  mesh.localClip = rect;
  auto farOutside = [&](const LaidGlyph& g, Vec2 offset) {
    // offset.y is subtracted because offsets are y up. The margin leaves room for glyphs that
    // reach past their pen position: at size 20 in a label 100 high, baselines from -20 to 140 are
    // kept.
    float x = g.pen.x + offset.x, baseline = g.pen.y - offset.y, reach = g.size;
    return x + g.advance + reach < 0 || x - reach > rect.w || baseline + reach < 0 ||
           baseline - 2 * reach > rect.h;
  };

  auto pass = [&](Vec2 offset, const Color* over) {
    for (const LaidGlyph& g : laid.glyphs) {
      if (farOutside(g, offset)) continue;
      if (g.sprite >= 0) {
        if (over) continue;  // outlines and shadows follow the letters only
        const Sprite* s = sheet.Find(g.sprite);
        if (!s) continue;
        const Rect& b = g.spriteBox;
        // The layout gives the sprite's top edge; taking off its height as well gives the lower
        // edge the mesh rectangle starts from.
        mesh.AddRect(s->texture, {left + b.x + offset.x, top - b.y - b.h + offset.y, b.w, b.h},
                     s->uv, {1, 1, 1, g.color.a});
        continue;
      }
      // Without a font the letters are skipped, but inline sprites are still drawn.
      if (!font || g.codepoint == ' ') continue;
      GlyphImage image;
      // The glyph is requested at its size in screen pixels, while its box is in fractions of the
      // font size and is scaled by g.size.
      if (!font->Glyph(g.codepoint, g.size * pixelScale, image)) continue;
      Vec2 pen{left + g.pen.x + offset.x, top - g.pen.y + offset.y};
      Rect r{pen.x + image.box.x * g.size, pen.y + image.box.y * g.size, image.box.w * g.size,
             image.box.h * g.size};
      // Outlines and shadows fade with their letter: alpha 0.8 over a letter at 0.5 gives 0.4.
      Color c = over ? Color{over->r, over->g, over->b, over->a * g.color.a} : g.color;
      mesh.AddRect(image.texture, r, image.uv, c);
    }
  };

  // Shadow first, then outline, then the letters, so each pass covers the one before.
  if (shadowOffset.x != 0 || shadowOffset.y != 0) pass(shadowOffset, &shadowColor);
  if (outlineWidth > 0) {
    // The diagonals have length 1 as well, so the outline is equally wide in all eight directions.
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
  // Puts back the caller's clip, so this label's rectangle does not cut what is added to the mesh
  // next.
  mesh.localClip = outerClip;
}

}  // namespace sv
