/*
 * Turns a label's markup into runs that each have one look, then into placed glyphs and lines.
 * ParseRichText decodes the bytes to UTF-32 and walks the characters, using one stack of open
 * colours and one of open sizes to give each run its look. LayoutRichText flattens the runs into
 * items, cuts the items into line ranges, measures the lines, then aligns them and emits glyphs.
 * Lines refer to items by index, so the item list must stay unchanged once breaking has begun.
 * Neither function keeps state between calls.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace sv {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The tag's body as lower-case ASCII, or nothing when it holds other characters.
std::optional<std::string> AsciiBody(std::u32string_view body) {
  std::string out;
  out.reserve(body.size());
  for (char32_t c : body) {
    // Checked before the narrowing cast, which would otherwise turn U+013C into 0x3C, a plain '<'.
    if (c < 0x20 || c > 0x7E) return std::nullopt;
    out.push_back(static_cast<char>(std::tolower(static_cast<int>(c))));
  }
  return out;
}

std::string_view Unquote(std::string_view v) {
  // The length check keeps a lone quote from serving as both its own opening and closing mark.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

std::optional<int> ParseIndex(std::string_view v) {
  v = Unquote(v);
  // Nine digits reach at most 999999999, which fits an int.
  if (v.empty() || v.size() > 9) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  if (ec != std::errc() || end != v.data() + v.size() || value < 0) return std::nullopt;
  return value;
}

// Takes lower case only; AsciiBody has already lowered the tag's body.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<Color> ParseHexColor(std::string_view v, float baseAlpha) {
  v = Unquote(v);
  if (v.empty() || v.front() != '#') return std::nullopt;
  v.remove_prefix(1);
  // The even length is what keeps v[i + 1] in range in the loop below.
  if (v.size() != 6 && v.size() != 8) return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); i += 2) {
    int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  // Six digits leave channels[3] at 1, so the base alpha comes through unchanged. With base alpha
  // 0.5, "#ff800080" gives red 1, green 128/255, blue 0 and alpha 128/255 * 0.5, about 0.25.
  return Color{channels[0], channels[1], channels[2], channels[3] * baseAlpha};
}

// "N", "N%", "+N", "-N" (N may have decimals), relative to `current`, held to the limits
// around the label's `base` size. Nothing when the size would be zero or less.
std::optional<float> ParseSize(std::string_view v, float current, float base) {
  v = Unquote(v);
  if (v.empty()) return std::nullopt;
  char sign = 0;
  if (v.front() == '+' || v.front() == '-') {
    sign = v.front();
    v.remove_prefix(1);
  }
  bool percent = false;
  if (!v.empty() && v.back() == '%') {
    percent = true;
    v.remove_suffix(1);
  } else if (v.size() > 2 && v.substr(v.size() - 2) == "px") {
    v.remove_suffix(2);
  }
  if (v.empty() || (percent && sign)) return std::nullopt;
  // from_chars alone would also take "1e3", "inf" or a second minus sign. "1.2.3" passes here but
  // fails below, because parsing stops before the end.
  for (char c : v) {
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return std::nullopt;
  }
  float value = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(value)) return std::nullopt;
  // With a current size of 40, "50%" gives 20, "+8" gives 48, "-8" gives 32 and "24" gives 24.
  float size = percent       ? current * value / 100.0f
               : sign == '+' ? current + value
               : sign == '-' ? current - value
                             : value;
  if (!(size > 0) || !std::isfinite(size)) return std::nullopt;
  using L = RichTextLimits;
  // A base of 40 allows up to 160, a base of 200 stops at 512, and a base of 600 stays at 600. The
  // outer max keeps the upper bound from falling below the lower one, which std::clamp requires.
  float largest = std::max(base, std::min(L::kMaxSizeFactor * base, L::kMaxSize));
  return std::clamp(size, std::min(L::kMinSize, base), largest);
}

// A stack of looks with its base at the bottom. Past kMaxNesting, opening tags only count,
// so that their closing tags still pair up.
template <class T>
struct LookStack {
  // Must hold the base look before any other method is used; ParseRichText puts it there directly.
  std::vector<T> open;
  size_t dropped = 0;

  const T& Current() const { return open.back(); }
  const T& Base() const { return open.front(); }
  void Push(const T& v) {
    // The base takes one place, so kMaxNesting tags fit above it.
    if (open.size() > RichTextLimits::kMaxNesting) {
      ++dropped;
    } else {
      open.push_back(v);
    }
  }
  void Pop() {
    // Dropped tags are the innermost ones, so their closings arrive first and must be used up
    // before a stored look is popped.
    if (dropped > 0) {
      --dropped;
    } else if (open.size() > 1) {
      open.pop_back();
    }
  }
};

// Colours and sizes have separate stacks, so tags of the two kinds may overlap without being
// nested: closing a colour leaves the open size in force.
struct ParseState {
  std::vector<RichTextRun> runs;
  LookStack<Color> colors;
  LookStack<float> sizes;

  void Append(char32_t c) {
    // Compares looks, not tags, so a tag that changes nothing does not split the text. A sprite
    // run is closed to text, because its text must stay empty.
    if (runs.empty() || runs.back().sprite >= 0 || runs.back().color != colors.Current() ||
        runs.back().size != sizes.Current()) {
      runs.push_back({{}, colors.Current(), sizes.Current(), -1});
    }
    runs.back().text.push_back(c);
  }

  // Applies a tag body (between '<' and '>'); false when it is not a tag we know.
  bool Apply(std::u32string_view rawBody) {
    std::optional<std::string> body = AsciiBody(rawBody);
    if (!body) return false;
    // A view into `body`, as are the values cut from it, so none of them may outlive this call.
    std::string_view b = *body;
    auto value = [&](std::string_view name) -> std::optional<std::string_view> {
      // Needs at least one character after '=', so "color=" is no tag. "sprite" does not match
      // "sprite index=3" either, since '=' must follow the name at once.
      if (b.size() > name.size() + 1 && b.substr(0, name.size()) == name && b[name.size()] == '=')
        return b.substr(name.size() + 1);
      return std::nullopt;
    };
    if (auto v = value("sprite") ? value("sprite") : value("sprite index")) {
      std::optional<int> index = ParseIndex(*v);
      if (!index) return false;
      runs.push_back({{}, colors.Current(), sizes.Current(), *index});
      return true;
    }
    if (auto v = value("color")) {
      std::optional<Color> color = ParseHexColor(*v, colors.Base().a);
      if (!color) return false;
      colors.Push(*color);
      return true;
    }
    if (auto v = value("size")) {
      // Percentages build on the enclosing size (two nested 50% tags turn 40 into 20, then 10),
      // while the limits are taken from the base.
      std::optional<float> size = ParseSize(*v, sizes.Current(), sizes.Base());
      if (!size) return false;
      sizes.Push(*size);
      return true;
    }
    // Counts as understood even with nothing open, so a stray closing tag vanishes from the text.
    if (b == "/color") {
      colors.Pop();
      return true;
    }
    if (b == "/size") {
      sizes.Pop();
      return true;
    }
    return false;
  }
};

}  // namespace

std::u32string DecodeUtf8(std::string_view text, size_t limit) {
  // The smallest code point for each number of continuation bytes; anything lower is an overlong
  // form and is refused.
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  std::u32string out;
  out.reserve(std::min(text.size(), limit));
  size_t i = 0;
  while (i < text.size() && out.size() < limit) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    bool ok = extra > 0 && i + extra < text.size();
    // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 continuation bytes. E2 82 AC
    // starts as 2, becomes 0x82, then 0x20AC.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; ok && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      ok = IsContinuation(next);
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      // Skips one byte only, so decoding picks up again at the next valid character: E2 82 'A'
      // gives two replacements and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

std::vector<RichTextRun> ParseRichText(std::string_view markup, Color baseColor, float baseSize) {
  std::u32string s = DecodeUtf8(markup, RichTextLimits::kMaxCharacters);
  ParseState state;
  state.colors.open.push_back(baseColor);
  // A size that is negative or not finite becomes 0, which gives ParseSize usable bounds.
  state.sizes.open.push_back(std::isfinite(baseSize) ? std::max(baseSize, 0.0f) : 0.0f);
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '<') {
      // Only a short stretch is searched for the tag's end, so a text full of '<' stays linear.
      size_t last = std::min(s.size(), i + 2 + RichTextLimits::kMaxTagLength);
      // Stops at another '<' too, so in "a < b <size=20>" the first '<' stays text and the real
      // tag is still found.
      size_t close = i + 1;
      while (close < last && s[close] != '>' && s[close] != '<') ++close;
      if (close < last && s[close] == '>' &&
          state.Apply(std::u32string_view(s).substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    state.Append(s[i]);
    ++i;
  }
  // `runs` is a member of a local, so without std::move it would be copied.
  return std::move(state.runs);
}

namespace {

struct Item {
  char32_t c = 0;
  int sprite = -1;
  float size = 0;
  Color color;
  float advance = 0;
  float kern = 0;  // added before this item unless it starts a line
  bool space = false;
  bool newline = false;
};

bool IsSpace(char32_t c) {
  // Places where a line may break. U+00A0 is not among them, so it holds its neighbours together.
  return c == ' ' || c == '\t' || c == 0x3000;
}

// Characters no font draws and no text means to show ('\r' among them).
bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

}  // namespace

TextLayout LayoutRichText(const std::vector<RichTextRun>& runs, const FontMetrics& font,
                          const InlineSpriteAspect& spriteAspect,
                          const TextLayoutSettings& settings) {
  TextLayout out;
  std::vector<Item> items;
  for (const RichTextRun& run : runs) {
    if (run.sprite >= 0) {
      std::optional<float> aspect = spriteAspect ? spriteAspect(run.sprite) : std::nullopt;
      // Written as !(> 0) so that NaN is refused as well.
      if (!aspect || !(*aspect > 0) || !std::isfinite(*aspect)) {
        auto& missing = out.missingSprites;
        if (missing.size() < TextLayout::kMaxMissingSprites &&
            std::find(missing.begin(), missing.end(), run.sprite) == missing.end())
          missing.push_back(run.sprite);
        continue;
      }
      Item it;
      it.sprite = run.sprite;
      it.size = run.size;
      it.color = run.color;
      it.advance = run.size * kInlineSpriteHeight * *aspect;
      items.push_back(it);
      continue;
    }
    for (char32_t c : run.text) {
      Item it;
      it.c = c;
      it.size = run.size;
      it.color = run.color;
      if (c == '\n') {
        it.newline = true;
      } else {
        // Must come before the control test, which would otherwise drop the tab.
        if (c == '\t') c = ' ';
        if (IsControl(c)) continue;
        it.c = c;
        it.space = IsSpace(c);
        it.advance = font.Advance(c, run.size);
        // Kerning applies between two characters of equal size; a sprite, a line break or a change
        // of size rules it out, a change of colour does not.
        if (!items.empty() && !items.back().newline && items.back().sprite < 0 &&
            items.back().size == run.size)
          it.kern = font.Kerning(items.back().c, c, run.size);
      }
      items.push_back(it);
    }
  }

  // Break into lines: [begin, end) ranges of items, with the size of an empty line.
  struct Range {
    size_t begin, end;
    float emptySize;
  };
  std::vector<Range> ranges;
  const float width = settings.box.x;
  size_t lineStart = 0, lastSpace = SIZE_MAX;
  float x = 0;
  size_t i = 0;
  while (i < items.size()) {
    const Item& it = items[i];
    if (it.newline) {
      ranges.push_back({lineStart, i, it.size});
      lineStart = i + 1;
      x = 0;
      lastSpace = SIZE_MAX;
      ++i;
      continue;
    }
    float adv = it.advance + (i > lineStart ? it.kern : 0);
    // Spaces may hang past the edge and do not start a new line. Requiring i > lineStart puts at
    // least one item on each line, so the loop also ends for a box of zero width.
    if (settings.wrap && !it.space && i > lineStart && x + adv > width + 1e-3f) {
      // With items 10 wide and a box of 50, "abc defg" overflows at 'e'. The break goes after the
      // space, x is summed again for 'd' alone, and 'e' is then tested anew, as i has not moved.
      size_t next = (lastSpace != SIZE_MAX && lastSpace >= lineStart) ? lastSpace + 1 : i;
      ranges.push_back({lineStart, next, it.size});
      lineStart = next;
      lastSpace = SIZE_MAX;
      x = 0;
      for (size_t k = lineStart; k < i; ++k)
        x += items[k].advance + (k > lineStart ? items[k].kern : 0);
      continue;
    }
    if (it.space) lastSpace = i;
    x += adv;
    ++i;
  }
  // Text that ends in a line break gets one more, empty line; no items at all give no lines.
  if (lineStart < items.size() || (!items.empty() && items.back().newline))
    ranges.push_back({lineStart, items.size(), items.empty() ? 0 : items.back().size});

  // Line metrics and vertical placement.
  float top = 0;
  for (size_t li = 0; li < ranges.size(); ++li) {
    const Range& r = ranges[li];
    LaidLine line;
    float ascent = 0, height = 0;
    if (r.begin == r.end) {
      ascent = font.Ascent(r.emptySize);
      height = font.LineHeight(r.emptySize);
    }
    float w = 0, lineWidth = 0;
    for (size_t k = r.begin; k < r.end; ++k) {
      const Item& it = items[k];
      if (it.sprite >= 0) {
        // A sprite of size 40 reaches 32 above the baseline and 8 below.
        ascent = std::max(ascent, it.size * (kInlineSpriteHeight - kInlineSpriteDrop));
      } else {
        ascent = std::max(ascent, font.Ascent(it.size));
      }
      height = std::max(height, font.LineHeight(it.size));
      w += it.advance + (k > r.begin ? it.kern : 0);
      // Taken at the last item that is not a space, so trailing spaces do not affect alignment.
      if (!it.space) lineWidth = w;
    }
    // Spacing scales the step between tops, not the last line's height: three lines of 20 at 1.5
    // have tops 0, 30 and 60, and a total height of 80.
    if (li > 0) top += out.lines.back().height * settings.lineSpacing;
    line.top = top;
    line.height = height;
    line.baseline = top + ascent;
    line.width = lineWidth;
    line.first = r.begin;  // item index for now; glyph index below
    line.count = r.end - r.begin;
    out.lines.push_back(line);
    out.size.x = std::max(out.size.x, lineWidth);
  }
  if (!out.lines.empty()) out.size.y = out.lines.back().top + out.lines.back().height;

  float offsetY = 0;
  // Negative when the text is taller than the box, so it then sticks out equally at both ends.
  if (settings.alignV == TextAlignV::Middle) offsetY = (settings.box.y - out.size.y) * 0.5f;
  if (settings.alignV == TextAlignV::Bottom) offsetY = settings.box.y - out.size.y;

  for (LaidLine& line : out.lines) {
    float offsetX = 0;
    if (settings.alignH == TextAlignH::Center) offsetX = (settings.box.x - line.width) * 0.5f;
    if (settings.alignH == TextAlignH::Right) offsetX = settings.box.x - line.width;
    line.top += offsetY;
    line.baseline += offsetY;
    // Read before `first` is overwritten with a glyph index. `count` stays right because each item
    // in a range yields one glyph.
    size_t begin = line.first, end = line.first + line.count;
    line.first = out.glyphs.size();
    float pen = offsetX;
    for (size_t k = begin; k < end; ++k) {
      const Item& it = items[k];
      // The same kerning rule as in breaking and measuring; the three must agree or glyphs drift
      // from the measured width.
      if (k > begin) pen += it.kern;
      LaidGlyph g;
      g.codepoint = it.sprite >= 0 ? 0 : it.c;
      g.sprite = it.sprite;
      g.pen = {pen, line.baseline};
      g.advance = it.advance;
      g.size = it.size;
      g.color = it.color;
      if (it.sprite >= 0) {
        float h = it.size * kInlineSpriteHeight;
        g.spriteBox = {pen, line.baseline + it.size * kInlineSpriteDrop - h, it.advance, h};
      }
      out.glyphs.push_back(g);
      pen += it.advance;
    }
  }
  return out;
}

}  // namespace sv
