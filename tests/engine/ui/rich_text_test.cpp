/*
 * Follows label markup through its two stages: ParseRichText turns a string into runs of one
 * colour and size, and LayoutRichText places them as glyphs and lines. Small helpers turn both
 * results back into short strings, so the tables can state them as readable text. One table holds
 * ordinary labels and broken tags; another holds extreme markup and also checks general limits on
 * size, count and colour. The remaining tests measure positions, wrapping, alignment and kerning
 * with a fake font whose round metrics allow exact numbers.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/engine/ui/ui_test_support.h"

namespace sv {
namespace {

// The look of text outside any tag. Describe leaves out whatever equals it, so a plain run shows
// only its text.
const Color kBase{1, 1, 1, 1};
// Many expected numbers below rest on this size: 50% gives 20, and the cap of four times the
// label's size gives 160.
constexpr float kSize = 40;

// Encodes code points as UTF-8, with the branch chosen by how many payload bits are needed. U+00E9
// takes two bytes: 0xE9 >> 6 is 3, giving 0xC3, and the low six bits, 0x29, give 0xA9.
std::string Utf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::string Hex(Color c) {
  char buf[16];
  // Adding 0.5 before the cast rounds to the nearest step, so a channel parsed from two hex digits
  // prints as the same two digits in spite of float division.
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<int>(c.r * 255 + 0.5f),
                static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f));
  std::string s = buf;
  // Opacity is added as a whole percentage, and only when it is not full: 0x80 is 128 / 255, about
  // 0.502, and prints as "/50".
  if (c.a != 1) s += "/" + std::to_string(static_cast<int>(c.a * 100 + 0.5f));
  return s;
}

// Runs as "[text]", "[{N}]" for sprites, with "#RRGGBB:" and "@size:" when they differ from
// the base look; line breaks shown as "|".
std::string Describe(const std::vector<RichTextRun>& runs) {
  std::string out;
  for (const RichTextRun& r : runs) {
    out += "[";
    if (r.color != kBase) out += Hex(r.color) + ":";
    // The cast drops any fraction, so the tables show whole sizes only; the exact value is
    // compared in the test of size limits.
    if (r.size != kSize) out += "@" + std::to_string(static_cast<int>(r.size)) + ":";
    // An index of zero or more marks a sprite run, whose text is empty; text runs carry a negative
    // index.
    if (r.sprite >= 0) {
      out += "{" + std::to_string(r.sprite) + "}";
    } else {
      // Shows a line break as a visible mark, because the parser leaves breaks inside the run and
      // they take effect only in the layout.
      for (char c : Utf8(r.text)) out += c == '\n' ? '|' : c;
    }
    out += "]";
  }
  return out;
}

// Rebuilds the text of each laid line. Glyphs are stored in one flat list and a line is a range in
// it, from first for count entries; an empty line has a count of zero and gives an empty string.
std::vector<std::string> Lines(const TextLayout& layout) {
  std::vector<std::string> lines;
  for (const LaidLine& line : layout.lines) {
    std::string s;
    for (size_t i = line.first; i < line.first + line.count; ++i) {
      const LaidGlyph& g = layout.glyphs[i];
      if (g.sprite >= 0) {
        s += "{" + std::to_string(g.sprite) + "}";
      } else {
        s += Utf8(std::u32string(1, g.codepoint));
      }
    }
    lines.push_back(s);
  }
  return lines;
}

// The sheet of the tests: 0 a square coin, 1 a gem 1.25 wide, rank badges 4 and 7.
std::optional<float> Aspect(int index) {
  // Returns width divided by height, which the layout multiplies by the text size. An empty result
  // means that the sheet has no such sprite.
  switch (index) {
    case 0:
      return 1.0f;
    case 1:
      return 1.25f;
    case 4:
    case 7:
      return 1.0f;
    default:
      return std::nullopt;
  }
}

struct Case {
  const char* name;
  // A std::string, not a literal pointer, because some cases are assembled by repetition and one
  // contains a zero byte.
  std::string markup;
  // Expected output of Describe. In the second table an empty string means that the runs are not
  // compared; in the first it means that there are none.
  std::string runs;
  std::vector<std::string> lines;
  // Sprite indices the layout must report as absent. Such a sprite still appears in the runs but
  // leaves no glyph: "x<sprite=99>y" is laid out as "xy".
  std::vector<int> missing = {};
};

// The game's own label texts, and broken markup that must come out as plain text.
const std::vector<Case> kCases = {
    {"level", "lvl 3", "[lvl 3]", {"lvl 3"}},
    {"best distance", "Highscore: 120km", "[Highscore: 120km]", {"Highscore: 120km"}},
    {"score start", "Score: 0km", "[Score: 0km]", {"Score: 0km"}},
    {"new best", "NEW Highscore: 123km!", "[NEW Highscore: 123km!]", {"NEW Highscore: 123km!"}},
    {"coin wallet", "1250 <sprite=0>", "[1250 ][{0}]", {"1250 {0}"}},
    {"gem wallet", "37 <sprite=1>", "[37 ][{1}]", {"37 {1}"}},
    {"exp gained", "+120XP", "[+120XP]", {"+120XP"}},
    {"rank label", "<sprite=4>RANK 4", "[{4}][RANK 4]", {"{4}RANK 4"}},
    {"shop rank", "Rank 7 <sprite=7>", "[Rank 7 ][{7}]", {"Rank 7 {7}"}},
    {"max rank coins", "+9<sprite=0>", "[+9][{0}]", {"+9{0}"}},
    {"gem reward", "+5<sprite=1>", "[+5][{1}]", {"+5{1}"}},
    {"double coins", "EXTRA 40<sprite=0>?", "[EXTRA 40][{0}][?]", {"EXTRA 40{0}?"}},
    {"ship price",
     "BUY\n\n500<sprite=0> \n<size=20>or 25<sprite=1></size>",
     "[BUY||500][{0}][ |][@20:or 25][@20:{1}]",
     {"BUY", "", "500{0} ", "or 25{1}"}},
    {"card stats",
     "Duration: 0s<sprite=0><color=#00D92C>10s</color>\nDamage: "
     "x1<sprite=0><color=#00D92C>x1.5</color>",
     "[Duration: 0s][{0}][#00D92C:10s][|Damage: x1][{0}][#00D92C:x1.5]",
     {"Duration: 0s{0}10s", "Damage: x1{0}x1.5"}},
    {"bought title", "NEW\nSHIP", "[NEW|SHIP]", {"NEW", "SHIP"}},
    {"upgraded title", "POWERUP\nUPGRADED!", "[POWERUP|UPGRADED!]", {"POWERUP", "UPGRADED!"}},
    {"colour with alpha", "<color=#FF000080>half</color>", "[#FF0000/50:half]", {"half"}},
    {"relative size", "a<size=50%>b</size><size=+10>c", "[a][@20:b][@50:c]", {"abc"}},
    {"tag names in any case", "<COLOR=#00d92c>ok</Color>", "[#00D92C:ok]", {"ok"}},
    {"sprite index form", "<sprite index=1>", "[{1}]", {"{1}"}},
    {"bad hex digit", "<color=#GG0000>red", "[<color=#GG0000>red]", {"<color=#GG0000>red"}},
    {"short hex", "<color=#F00>x", "[<color=#F00>x]", {"<color=#F00>x"}},
    {"unclosed sprite", "50<sprite=0", "[50<sprite=0]", {"50<sprite=0"}},
    {"sprite without index", "<sprite=>x", "[<sprite=>x]", {"<sprite=>x"}},
    {"negative sprite", "<sprite=-1>", "[<sprite=-1>]", {"<sprite=-1>"}},
    {"size not a number", "<size=abc>x", "[<size=abc>x]", {"<size=abc>x"}},
    {"size to nothing", "<size=-40>x", "[<size=-40>x]", {"<size=-40>x"}},
    // Caught by the fuzzing harness: a size near the float limit made the line height
    // infinite; it is held to the largest size a label may take.
    {"size beyond any screen",
     "<size=340000000000000000000000000000000000000>x",
     "[@160:x]",
     {"x"}},
    {"unknown tag", "<b>bold</b>", "[<b>bold</b>]", {"<b>bold</b>"}},
    {"lone angle brackets", "a < b > c", "[a < b > c]", {"a < b > c"}},
    {"tag opened twice", "<<sprite=0>", "[<][{0}]", {"<{0}"}},
    {"stray openings before and between tags",
     "<<a<<sprite=0><b<color=#FF0000>c>",
     "[<<a<][{0}][<b][#FF0000:c>]",
     {"<<a<{0}<bc>"}},
    {"closing with nothing open", "</color></size>plain", "[plain]", {"plain"}},
    {"unknown sprite", "x<sprite=99>y", "[x][{99}][y]", {"xy"}, {99}},
    {"invalid utf-8",
     "a\xff"
     "b",
     "[a\xEF\xBF\xBD"
     "b]",
     {"a\xEF\xBF\xBD"
      "b"}},
    {"accented", "caf\xC3\xA9", "[caf\xC3\xA9]", {"caf\xC3\xA9"}},
    {"empty", "", "", {}},
};

TEST(RichText, GameTextsParseAndLayOut) {
  uitest::FakeFont font;
  TextLayoutSettings wide;
  // Wide enough that nothing wraps: at 20 a letter it holds 500 letters, so the lines of the table
  // come only from explicit breaks.
  wide.box = {10000, 1000};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<RichTextRun> runs = ParseRichText(c.markup, kBase, kSize);
    // Checks parsing by itself first, so a failure shows which stage went wrong. Closing a tag
    // restores the previous look: in "a<size=50%>b</size><size=+10>c" the b has 20 and the c has
    // 40 + 10 = 50. A malformed tag stays in the text.
    EXPECT_EQ(Describe(runs), c.runs);
    TextLayout layout = LayoutRichText(runs, font, Aspect, wide);
    EXPECT_EQ(Lines(layout), c.lines);
    EXPECT_EQ(layout.missingSprites, c.missing);
  }
}

std::string Repeat(std::string_view piece, size_t times) {
  std::string out;
  // Reserves the final length up front, as some callers build strings of 100000 bytes and more.
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Whatever the markup, the runs hold no more than the characters read, every size stays in
// its bounds, every colour is a colour, and the layout is as bounded.
void ExpectBounded(const std::vector<RichTextRun>& runs, const TextLayout& layout,
                   size_t markupLength, const TextLayoutSettings& settings) {
  using L = RichTextLimits;
  // A character takes at least one byte of markup, so the length in bytes is an upper bound too,
  // and the tighter one for short texts.
  const size_t most = std::min(markupLength, L::kMaxCharacters);
  size_t characters = 0;
  for (const RichTextRun& r : runs) {
    // A sprite counts as one character, like the single glyph it becomes.
    characters += r.sprite >= 0 ? 1 : r.text.size();
    // A run is either a sprite or text, not both; Describe relies on this when it prints only one
    // of them.
    EXPECT_TRUE(r.sprite < 0 || r.text.empty());
    EXPECT_GE(r.size, L::kMinSize);
    // The tables are parsed with a base of 40, so the bound here is 4 * 40 = 160.
    EXPECT_LE(r.size, L::kMaxSizeFactor * kSize);
    for (float channel : {r.color.r, r.color.g, r.color.b, r.color.a}) {
      EXPECT_GE(channel, 0);
      EXPECT_LE(channel, 1);
    }
  }
  EXPECT_LE(characters, most);
  // Holds only if no run is empty: tags that change the look without any text after them must not
  // leave runs behind.
  EXPECT_LE(runs.size(), most);
  EXPECT_LE(layout.glyphs.size(), most);
  // The report of absent sprites is capped as well: the case with ten different unknown indices,
  // 20 to 29, expects only the first eight.
  EXPECT_LE(layout.missingSprites.size(), TextLayout::kMaxMissingSprites);
  // Checked apart from the width limit below, which says nothing about the height.
  EXPECT_TRUE(std::isfinite(layout.size.x) && std::isfinite(layout.size.y));
  // Wrapped in the box, where no glyph is wider than the widest sprite at the largest size.
  EXPECT_LE(layout.size.x, settings.box.x + L::kMaxSizeFactor * kSize * 1.25f);
}

// Markup nobody should write, and what comes of it.
const std::vector<Case> kHostile = {
    {"huge size", "<size=100000>x</size>y", "[@160:x][y]", {"xy"}},
    {"huge percent", "<size=9999999%>x", "[@160:x]", {"x"}},
    {"huge step up", "<size=+999999999>x", "[@160:x]", {"x"}},
    {"tiny size", "<size=0.001>x", "[@1:x]", {"x"}},
    {"zero size", "<size=0>x", "[<size=0>x]", {"<size=0>x"}},
    {"negative size", "<size=-100>x", "[<size=-100>x]", {"<size=-100>x"}},
    {"size with exponent", "<size=1e9>x", "[<size=1e9>x]", {"<size=1e9>x"}},
    {"size not a number",
     "<size=nan>x<size=inf>",
     "[<size=nan>x<size=inf>]",
     {"<size=nan>x<size=inf>"}},
    {"size with two points", "<size=1..2>x", "[<size=1..2>x]", {"<size=1..2>x"}},
    {"nested sizes stay bounded", "<size=400%><size=400%><size=400%>x", "[@160:x]", {"x"}},
    {"colour too short", "<color=#12345>x", "[<color=#12345>x]", {"<color=#12345>x"}},
    {"colour too long", "<color=#1234567>x", "[<color=#1234567>x]", {"<color=#1234567>x"}},
    {"colour by name", "<color=red>x", "[<color=red>x]", {"<color=red>x"}},
    {"colour empty", "<color=>x", "[<color=>x]", {"<color=>x"}},
    {"colour not ascii",
     "<color=#FF\xC3\xA9"
     "00>x",
     "[<color=#FF\xC3\xA9"
     "00>x]",
     {"<color=#FF\xC3\xA9"
      "00>x"}},
    {"colour left open", "<color=#FF0000>red", "[#FF0000:red]", {"red"}},
    {"sprite far out of range", "<sprite=999999999>x", "[{999999999}][x]", {"x"}, {999999999}},
    {"sprite index too long",
     "<sprite=12345678901>",
     "[<sprite=12345678901>]",
     {"<sprite=12345678901>"}},
    {"sprite not a number", "<sprite=coin>", "[<sprite=coin>]", {"<sprite=coin>"}},
    {"many missing sprites",
     "<sprite=20><sprite=21><sprite=22><sprite=23><sprite=24><sprite=25><sprite=26><sprite=27>"
     "<sprite=28><sprite=29>",
     "[{20}][{21}][{22}][{23}][{24}][{25}][{26}][{27}][{28}][{29}]",
     {},
     {20, 21, 22, 23, 24, 25, 26, 27}},
    {"unterminated tag at the end", "ok<size=20", "[ok<size=20]", {"ok<size=20"}},
    {"lone opening bracket", "<", "[<]", {"<"}},
    {"tag too long to be one",
     "<color=#FF0000" + std::string(80, ' ') + ">x",
     "[<color=#FF0000" + std::string(80, ' ') + ">x]",
     {"<color=#FF0000" + std::string(80, ' ') + ">x"}},
    {"control characters take no room",
     std::string("a\x01"
                 "b\rc\x7F") +
         '\0' + "d",
     "",
     {"abcd"}},
    {"deep colours pair up",
     "<color=#FF0000>" + Repeat("<color=#00FF00>", 299) + "x" + Repeat("</color>", 299) +
         "y</color>z",
     "[#00FF00:x][#FF0000:y][z]",
     {"xyz"}},
    {"deep sizes stop growing", Repeat("<size=+1>", 300) + "x", "[@72:x]", {"x"}},
    {"closings without openings", Repeat("</size></color>", 500) + "x", "[x]", {"x"}},
};

// Beyond the exact results, each case must pass the general limits. Two show how nesting behaves:
// 300 steps of +1 end at 72, so only 32 of them took effect on the base of 40, while 300 nested
// colours still pair with their closings, which leaves y red and z in the base colour.
TEST(RichText, HostileMarkupStaysBounded) {
  uitest::FakeFont font;
  TextLayoutSettings box;
  box.box = {10000, 1000};
  for (const Case& c : kHostile) {
    SCOPED_TRACE(c.name);
    std::vector<RichTextRun> runs = ParseRichText(c.markup, kBase, kSize);
    // Skipped for the control characters, where only the laid-out result is stated: they take no
    // room there, and the line reads "abcd".
    if (!c.runs.empty()) {
      EXPECT_EQ(Describe(runs), c.runs);
    }
    TextLayout layout = LayoutRichText(runs, font, Aspect, box);
    EXPECT_EQ(Lines(layout), c.lines);
    EXPECT_EQ(layout.missingSprites, c.missing);
    // Takes the length from the string object, so the zero byte in one of the cases does not cut
    // the count short.
    ExpectBounded(runs, layout, c.markup.size(), box);
  }
}

TEST(RichText, VeryLongTextsAreCutToTheCharacterLimit) {
  using L = RichTextLimits;
  uitest::FakeFont font;
  TextLayoutSettings box;
  // Narrow on purpose: 20 letters fill a line, so long inputs also go through wrapping many times.
  box.box = {400, 300};
  // Each input is at least 100000 bytes long and stresses one thing, such as tags that never end,
  // a new run for every letter, or bytes that are not valid UTF-8. Only the limits are checked, as
  // the exact output would be too long to state.
  const std::vector<std::pair<const char*, std::string>> inputs = {
      {"letters", std::string(100000, 'a')},
      {"words", Repeat("word ", 20000)},
      {"opening brackets", std::string(100000, '<')},
      {"brackets without ends", Repeat("<size=20", 12500)},
      {"sprites", Repeat("<sprite=0>", 10000)},
      {"missing sprites", Repeat("<sprite=5>", 10000)},
      {"sizes", Repeat("<size=+50>a", 10000)},
      {"colours", Repeat("<color=#FF00FF>a</color>", 5000)},
      {"line breaks", std::string(100000, '\n')},
      {"wide characters", Repeat("\xE6\x98\x9F", 40000)},
      {"broken utf-8", std::string(100000, '\xC3')},
  };
  for (const auto& [name, markup] : inputs) {
    SCOPED_TRACE(name);
    std::vector<RichTextRun> runs = ParseRichText(markup, kBase, kSize);
    TextLayout layout = LayoutRichText(runs, font, Aspect, box);
    ExpectBounded(runs, layout, markup.size(), box);
  }
  // Only the end of a long text is lost.
  std::vector<RichTextRun> runs = ParseRichText(std::string(100000, 'a'), kBase, kSize);
  // Letters of one look must stay in a single run however many there are; the check also guards
  // the index on the next line.
  ASSERT_EQ(runs.size(), 1u);
  // An exact match: the text is filled up to the limit, not dropped or cut earlier.
  EXPECT_EQ(runs[0].text.size(), L::kMaxCharacters);
}

TEST(RichText, SizeTagsKeepNearTheLabelsOwnSize) {
  using L = RichTextLimits;
  struct SizeCase {
    // The label's own size, which moves the limits.
    float base;
    const char* markup;
    float size;
  };
  // The upper limit is four times the base, held to kMaxSize, but not below the base itself: 40
  // allows 160, 200 is stopped by kMaxSize, and a label of 600 keeps its 600. The lower limit
  // gives way in the same manner, so a label of 0.5 stays at 0.5.
  const SizeCase cases[] = {
      {40, "<size=20>x", 20},     {40, "<size=1000>x", 4 * 40}, {200, "<size=1000>x", L::kMaxSize},
      {600, "<size=2000>x", 600}, {600, "<size=10>x", 10},      {0.5f, "<size=0.1>x", 0.5f},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.markup + std::string(" on ") + std::to_string(c.base));
    std::vector<RichTextRun> runs = ParseRichText(c.markup, kBase, c.base);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FLOAT_EQ(runs[0].size, c.size);
  }
}

TEST(RichText, SpritesTakeTheirWidthAndSitOnTheBaseline) {
  uitest::FakeFont font;
  TextLayoutSettings s;
  s.box = {1000, 100};
  TextLayout layout = LayoutRichText(ParseRichText("37 <sprite=1>", kBase, kSize), font, Aspect, s);
  // Two digits, a space and the sprite; fatal, since the sprite is then fetched by index.
  ASSERT_EQ(layout.glyphs.size(), 4u);
  const LaidGlyph& gem = layout.glyphs[3];
  // "37 " is two letters of 20 and a space of 10.
  EXPECT_FLOAT_EQ(gem.pen.x, 50);
  EXPECT_FLOAT_EQ(gem.advance, 50);  // 1.25 × 40
  // The 50 of "37 " plus the sprite's 50. The space counts here because something visible follows
  // it.
  EXPECT_FLOAT_EQ(layout.lines[0].width, 100);
  EXPECT_FLOAT_EQ(gem.spriteBox.h, 40);
  // y grows downward, so the sprite's lower edge lies 8 below the baseline, a fifth of the size of
  // 40.
  EXPECT_FLOAT_EQ(gem.spriteBox.y + gem.spriteBox.h, layout.lines[0].baseline + 8);
  EXPECT_EQ(gem.color, kBase);
}

// Each line takes its height from its own text size. The first three, one of them empty, are 48
// high, so the last starts at 3 * 48 = 144 and adds 24, for a total of 168.
TEST(RichText, SmallerLineIsLowerAndShorter) {
  uitest::FakeFont font;
  TextLayoutSettings s;
  s.box = {1000, 1000};
  TextLayout layout = LayoutRichText(
      ParseRichText("BUY\n\n500<sprite=0> \n<size=20>or 25<sprite=1></size>", kBase, kSize), font,
      Aspect, s);
  ASSERT_EQ(layout.lines.size(), 4u);
  EXPECT_FLOAT_EQ(layout.lines[0].baseline, 32);  // ascent 0.8 × 40
  EXPECT_FLOAT_EQ(layout.lines[1].top, 48);       // line height 1.2 × 40
  EXPECT_FLOAT_EQ(layout.lines[3].top, 144);
  EXPECT_FLOAT_EQ(layout.lines[3].height, 24);  // the size-20 line
  EXPECT_FLOAT_EQ(layout.size.y, 168);
  // The trailing space of "500<coin> " does not count towards the line's width.
  EXPECT_FLOAT_EQ(layout.lines[2].width, 100);
}

struct AlignCase {
  TextAlignH h;
  TextAlignV v;
  // The free width is 200 - 40 = 160: none of it goes before the text at the left, half of it, 80,
  // when centred, and all of it at the right.
  float firstPenX;
  // The free height, 100 - 48 = 52, is shared out in the same way as 0, 26 or 52, and the ascent
  // of 32 is added to reach the baseline.
  float baseline;
};

TEST(RichText, AlignsEachLineInTheBox) {
  uitest::FakeFont font;
  // "ab" is 40 wide, one line of 48 high, in a 200 x 100 box.
  const AlignCase cases[] = {
      {TextAlignH::Left, TextAlignV::Top, 0, 32},
      {TextAlignH::Center, TextAlignV::Middle, 80, 26 + 32},
      {TextAlignH::Right, TextAlignV::Bottom, 160, 52 + 32},
  };
  for (const AlignCase& c : cases) {
    TextLayoutSettings s;
    s.box = {200, 100};
    s.alignH = c.h;
    s.alignV = c.v;
    TextLayout layout = LayoutRichText(ParseRichText("ab", kBase, kSize), font, Aspect, s);
    EXPECT_FLOAT_EQ(layout.glyphs[0].pen.x, c.firstPenX);
    EXPECT_FLOAT_EQ(layout.glyphs[0].pen.y, c.baseline);
  }
}

TEST(RichText, WrapsAtSpacesAndBreaksLongWords) {
  uitest::FakeFont font;
  TextLayoutSettings s;
  s.box = {100, 1000};  // five letters of 20
  // Sets wrap on the shared settings at every call, so the one call without wrapping does not
  // affect those after it.
  auto lines = [&](const std::string& text, bool wrap = true) {
    s.wrap = wrap;
    return Lines(LayoutRichText(ParseRichText(text, kBase, kSize), font, Aspect, s));
  };
  // "aa bb" is 40 + 10 + 40 = 90 wide; adding a space and "cc" would make 140, so the break falls
  // after the space, which stays on the first line.
  EXPECT_EQ(lines("aa bb cc"), (std::vector<std::string>{"aa bb ", "cc"}));
  EXPECT_EQ(lines("abcdefghijk"), (std::vector<std::string>{"abcde", "fghij", "k"}));
  // The long word does not fit on a line of its own either, yet it still starts on a new one and
  // is split only there, after five letters.
  EXPECT_EQ(lines("ab abcdefg"), (std::vector<std::string>{"ab ", "abcde", "fg"}));
  // Without wrapping the line may run past the box: it is 140 wide in a box of 100.
  EXPECT_EQ(lines("aa bb cc", false), (std::vector<std::string>{"aa bb cc"}));
  // A sprite is part of the word it touches.
  EXPECT_EQ(lines("aa bb<sprite=0>"), (std::vector<std::string>{"aa ", "bb{0}"}));
  // Spaces never start a wrapped line.
  EXPECT_EQ(lines("abcd      ef"), (std::vector<std::string>{"abcd      ", "ef"}));
}

TEST(RichText, KerningMovesThePen) {
  uitest::FakeFont font;
  TextLayoutSettings s;
  s.box = {1000, 100};
  TextLayout layout = LayoutRichText(ParseRichText("AVA", kBase, kSize), font, Aspect, s);
  EXPECT_FLOAT_EQ(layout.glyphs[1].pen.x, 16);  // 20 - 4
  // Only the first pair is tightened: the last letter starts a full 20 after the second, at 16 +
  // 20 = 36, and the line ends at 56.
  EXPECT_FLOAT_EQ(layout.glyphs[2].pen.x, 36);
  EXPECT_FLOAT_EQ(layout.lines[0].width, 56);
}

TEST(RichText, NoTextMeansNoLines) {
  uitest::FakeFont font;
  // Passes no runs and default settings, so an empty label must be handled without a first glyph
  // or line to measure.
  TextLayout layout = LayoutRichText({}, font, Aspect, {});
  EXPECT_TRUE(layout.lines.empty());
  // Zero in both directions: an empty text does not take up the height of a line.
  EXPECT_EQ(layout.size, Vec2{});
}

}  // namespace
}  // namespace sv
