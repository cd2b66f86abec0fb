// The rich-text markup of labels (<sprite=N>, <color=#RRGGBB>, <size=N>, line breaks): parsing,
// UTF-8 decoding and laying the runs out in a box.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/ui/rich_text.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace sv;

const Color kBase{1, 0.9f, 0.8f, 0.75f};
constexpr float kBaseSize = 40;

// Glyphs of uneven widths with a little kerning, so that wrapping and the pen see both.
class UnevenFont : public FontMetrics {
 public:
  float Advance(char32_t c, float size) const override { return (0.3f + (c % 7) * 0.1f) * size; }
  float Kerning(char32_t a, char32_t b, float size) const override {
    return (a + b) % 5 == 0 ? -0.05f * size : 0;
  }
  float Ascent(float size) const override { return 0.8f * size; }
  float Descent(float size) const override { return 0.2f * size; }
  float LineHeight(float size) const override { return 1.25f * size; }
};

// The characters a line may break at, which count for nothing at its end.
bool IsBlank(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000;
}

// Three sprites in four are on the sheet, of a few shapes.
std::optional<float> SpriteAspect(int index) {
  if (index % 4 == 3) return std::nullopt;
  return 0.5f + static_cast<float>(index % 3);
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

void CheckDecoding(std::string_view bytes) {
  std::u32string text = DecodeUtf8(bytes);
  fuzz::Expect(text.size() <= bytes.size(), "more characters than bytes");
  for (char32_t c : text)
    fuzz::Expect(c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF), "a character Unicode does not have");
  // What decodes without a replacement is the shortest form of its characters: it encodes
  // back to the very same bytes.
  if (text.find(U'\uFFFD') == std::u32string::npos)
    fuzz::Expect(EncodeUtf8(text) == bytes, "bytes that decode to other characters");
}

void CheckRuns(std::string_view markup, const std::vector<RichTextRun>& runs) {
  for (const RichTextRun& run : runs) {
    fuzz::Expect(run.sprite >= 0 ? run.text.empty() : !run.text.empty(),
                 "a run that is neither text nor one sprite");
    fuzz::Expect(run.size > 0 && std::isfinite(run.size), "a font size that is no size");
    fuzz::Expect(run.color.r >= 0 && run.color.r <= 1 && run.color.g >= 0 && run.color.g <= 1 &&
                     run.color.b >= 0 && run.color.b <= 1 && run.color.a >= 0 &&
                     run.color.a <= kBase.a,
                 "a colour outside 0..1 or more opaque than the label");
  }
  // Without markup the label is its text, in the label's own look.
  if (markup.find('<') == std::string_view::npos && !markup.empty()) {
    fuzz::Expect(runs.size() == 1 && runs[0].text == DecodeUtf8(markup) && runs[0].color == kBase &&
                     runs[0].size == kBaseSize,
                 "plain text that does not stand as it is");
  }
}

void CheckLayout(const std::vector<RichTextRun>& runs, const TextLayoutSettings& settings) {
  TextLayout layout = LayoutRichText(runs, UnevenFont(), SpriteAspect, settings);
  size_t expected = 0;
  for (const RichTextRun& run : runs) {
    if (run.sprite >= 0) {
      expected += SpriteAspect(run.sprite) ? 1 : 0;
    } else {
      // Line breaks start lines; other control characters but the tab take no place.
      expected +=
          static_cast<size_t>(std::count_if(run.text.begin(), run.text.end(), [](char32_t c) {
            return c == '\t' || !(c < 0x20 || (c >= 0x7F && c < 0xA0));
          }));
    }
  }
  fuzz::Expect(layout.glyphs.size() == expected, "a character or sprite lost or doubled");
  size_t next = 0;
  for (const LaidLine& line : layout.lines) {
    fuzz::Expect(line.first == next, "lines that skip or repeat glyphs");
    next = line.first + line.count;
    fuzz::Expect(next <= layout.glyphs.size(), "a line past the last glyph");
    fuzz::Expect(std::isfinite(line.top) && std::isfinite(line.baseline) &&
                     std::isfinite(line.width) && std::isfinite(line.height),
                 "a line placed at no number");
    // A wrapped line fits the box unless it holds a single glyph wider than the box.
    size_t printed = 0;
    for (size_t k = line.first; k < next && k < layout.glyphs.size(); ++k)
      printed += IsBlank(layout.glyphs[k].codepoint) ? 0 : 1;
    if (settings.wrap && printed > 1)
      fuzz::Expect(line.width <= settings.box.x * 1.0001f + 1e-3f,
                   "a wrapped line wider than the box");
  }
  fuzz::Expect(next == layout.glyphs.size(), "glyphs on no line");
  for (const LaidGlyph& g : layout.glyphs)
    fuzz::Expect(std::isfinite(g.pen.x) && std::isfinite(g.pen.y) && std::isfinite(g.advance),
                 "a glyph placed at no number");
  std::vector<int> missing = layout.missingSprites;
  std::sort(missing.begin(), missing.end());
  fuzz::Expect(std::adjacent_find(missing.begin(), missing.end()) == missing.end(),
               "a missing sprite listed twice");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view markup(reinterpret_cast<const char*>(data), size);
  CheckDecoding(markup);
  std::vector<RichTextRun> runs = ParseRichText(markup, kBase, kBaseSize);
  CheckRuns(markup, runs);
  CheckLayout(runs, {{300, 120}, TextAlignH::Center, TextAlignV::Middle, true, 1});
  CheckLayout(runs, {{1920, 1080}, TextAlignH::Right, TextAlignV::Bottom, false, 1.5f});
  return 0;
}
