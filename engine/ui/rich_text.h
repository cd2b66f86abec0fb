#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/ui/font.h"

namespace sv {

// One stretch of a label with one look: either text (UTF-32, line breaks kept as '\n') or a
// single inline sprite (`sprite` >= 0, empty text).
struct RichTextRun {
  std::u32string text;
  Color color;
  float size = 0;
  int sprite = -1;
  bool operator==(const RichTextRun&) const = default;
};

// Limits that keep any markup cheap to parse, lay out and draw, whatever a text holds.
struct RichTextLimits {
  // Characters of markup read; the rest of a longer text is left out.
  static constexpr size_t kMaxCharacters = 8192;
  // A '<' farther than this from its '>' does not open a tag.
  static constexpr size_t kMaxTagLength = 64;
  // Colours or sizes open at once; tags opened deeper are dropped (and so are their closings).
  static constexpr size_t kMaxNesting = 32;
  // A size tag stays between the smaller of kMinSize and the label's base size, and the
  // larger of the base size and min(kMaxSizeFactor x base, kMaxSize), in reference pixels:
  // glyphs beyond the largest size the font rasterises only grow blurry.
  static constexpr float kMinSize = 1;
  static constexpr float kMaxSizeFactor = 4;
  static constexpr float kMaxSize = 512;
};

// Splits a label's markup into runs. Understood tags (names in any case):
//   <sprite=N> or <sprite index=N>  an inline sprite from the label's sprite sheet
//   <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>  colour (alpha multiplies the base alpha)
//   <size=N>, <size=N%>, <size=+N>, <size=-N> ... </size>  font size, held to RichTextLimits
// A tag that is not one of these, or not well formed (a size of zero or less, too long), stays
// in the text as it stands; a closing tag with nothing open is dropped, and tags left open
// run to the end. Invalid UTF-8 bytes become U+FFFD. The work is linear in the markup.
std::vector<RichTextRun> ParseRichText(std::string_view markup, Color baseColor, float baseSize);

// Decodes UTF-8, at most `limit` characters; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text, size_t limit = SIZE_MAX);

enum class TextAlignH : uint8_t { Left, Center, Right };
enum class TextAlignV : uint8_t { Top, Middle, Bottom };

struct TextLayoutSettings {
  Vec2 box;  // width and height of the label's rectangle
  TextAlignH alignH = TextAlignH::Left;
  TextAlignV alignV = TextAlignV::Top;
  bool wrap = true;       // break lines that are wider than the box
  float lineSpacing = 1;  // factor on the line height
};

// The height of an inline sprite as a fraction of the font size, and how far it reaches
// below the baseline.
inline constexpr float kInlineSpriteHeight = 1.0f;
inline constexpr float kInlineSpriteDrop = 0.2f;

// One placed glyph or inline sprite. Positions are in the label's box, origin at its top-left
// corner, x right and y DOWN.
struct LaidGlyph {
  char32_t codepoint = 0;  // 0 for an inline sprite
  int sprite = -1;
  Vec2 pen;  // the pen on the baseline where the glyph starts
  float advance = 0;
  float size = 0;
  Color color;
  Rect spriteBox;  // inline sprites: the picture's rectangle (y down)
};

struct LaidLine {
  size_t first = 0;  // index into glyphs
  size_t count = 0;
  float width = 0;  // without trailing spaces
  float baseline = 0;
  float top = 0;
  float height = 0;
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;  // spaces included, line breaks left out
  std::vector<LaidLine> lines;
  Vec2 size;  // widest line, total height
  // Sprite indices the sheet does not have, in order met (the first kMaxMissingSprites).
  std::vector<int> missingSprites;
  static constexpr size_t kMaxMissingSprites = 8;
};

// Width over height of inline sprite `index`, or nothing when the sheet has no such sprite.
using InlineSpriteAspect = std::function<std::optional<float>(int index)>;

// Lays the runs out in the box: breaks lines at '\n' and, when wrapping, at spaces (a word
// wider than the box breaks between characters), then aligns each line. An unknown inline
// sprite takes no room and is listed in `missingSprites`. Control characters other than line
// breaks and tabs take no room either.
TextLayout LayoutRichText(const std::vector<RichTextRun>& runs, const FontMetrics& font,
                          const InlineSpriteAspect& spriteAspect,
                          const TextLayoutSettings& settings);

}  // namespace sv
