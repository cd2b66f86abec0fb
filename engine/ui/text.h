#pragma once
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace sv {

class InlineSpriteSheet;

// A label: rich text (see ParseRichText) laid out in its element's rectangle with the
// registered font of its face, in reference pixels.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  explicit Text(std::string s) : Text() { text = std::move(s); }

  std::string text;
  float fontSize = 36;
  FontFace face = FontFace::Regular;
  TextAlignH alignH = TextAlignH::Left;
  TextAlignV alignV = TextAlignV::Middle;
  bool wrap = true;
  float lineSpacing = 1;
  // Shrinks the whole label, down to `minShrink` of its size, when it would not fit its
  // rectangle. Whatever still does not fit is cut at the rectangle's edges, as on every label.
  bool shrinkToFit = false;
  float minShrink = 0.5f;
  // False shows the text as it stands, tags and all: for names people type.
  bool richText = true;
  // Optional outline (drawn around every glyph) and drop shadow, in reference pixels.
  float outlineWidth = 0;
  Color outlineColor = Color::Black();
  Vec2 shadowOffset;  // (0, 0): no shadow
  Color shadowColor{0, 0, 0, 0.5f};
  // Pictures for <sprite=N>; nullptr uses InlineSpriteSheet::Default().
  const InlineSpriteSheet* spriteSheet = nullptr;

  const InlineSpriteSheet& Sheet() const;
  // The layout in the element's current rectangle (shrunk to fit when asked).
  const TextLayout& Layout() const;
  // The size the text takes unwrapped at its own size (its widest line and all its lines).
  Vec2 PreferredSize() const;

  void Populate(UiMesh& mesh, const Rect& rect) override;

 private:
  const TextLayout& LayoutIn(Vec2 box, bool wrapLines, bool fit) const;

  struct Key {
    std::string text;
    float fontSize;
    Color color;
    FontFace face;
    TextAlignH alignH;
    TextAlignV alignV;
    bool wrap;
    float lineSpacing;
    bool fit;
    float minShrink;
    bool richText;
    Vec2 box;
    const InlineSpriteSheet* sheet;
    uint64_t sheetVersion;
    const FontMetrics* metrics;
    bool operator==(const Key&) const = default;
  };
  mutable Key key_{};
  mutable bool cached_ = false;
  mutable TextLayout layout_;
};

}  // namespace sv
