/*
 * Works out the pixel size of an SVG from its root start tag alone, without an XML parser.
 * ReadSvgSize loads the start of the file and passes it to ParseSvgSize, which finds the root
 * element, collects its width, height and viewBox as views into the text, and then combines them.
 * Absolute lengths win, and a missing or relative one is derived from the viewBox. Each failure
 * comes back as an SvgSize with ok false and a message, so nothing here logs.
 */
#include "engine/render/svg_header.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <vector>

namespace sv {
namespace {

// The root element sits near the top of any file we draw; this much is plenty.
constexpr size_t kHeaderBytes = 64 * 1024;

SvgSize Fail(std::string why) {
  SvgSize s;
  s.error = std::move(why);
  return s;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Skips the prolog (XML declaration, comments, doctype, processing instructions) and returns
// the position of the root element's '<', or npos.
size_t FindRootElement(std::string_view t, std::string& error) {
  size_t i = 0;
  // A UTF-8 byte order mark may come before the first tag; without this skip it would count as
  // text before the root element.
  if (t.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  while (i < t.size()) {
    if (IsSpace(t[i])) {
      ++i;
      continue;
    }
    if (t[i] != '<') {
      error = "text before the root element";
      return std::string_view::npos;
    }
    std::string_view rest = t.substr(i);
    if (rest.substr(0, 4) == "<!--") {
      size_t end = t.find("-->", i + 4);
      // An unterminated comment, instruction or doctype leaves the loop and ends as "no root
      // element". The same happens when the prolog is longer than the part of the file that was
      // read.
      if (end == std::string_view::npos) break;
      i = end + 3;
    } else if (rest.substr(0, 2) == "<?") {
      size_t end = t.find("?>", i + 2);
      if (end == std::string_view::npos) break;
      i = end + 2;
    } else if (rest.substr(0, 2) == "<!") {
      // A doctype, possibly with an internal subset in brackets.
      int depth = 0;
      size_t j = i + 2;
      for (; j < t.size(); ++j) {
        // A '>' inside the brackets belongs to a declaration of the internal subset. In <!DOCTYPE
        // svg [<!ENTITY a "b">]> the first '>' is met at depth 1 and skipped, and the last one at
        // depth 0 ends the doctype.
        if (t[j] == '[') ++depth;
        if (t[j] == ']') --depth;
        if (t[j] == '>' && depth <= 0) break;
      }
      if (j >= t.size()) break;
      i = j + 1;
    } else {
      return i;
    }
  }
  if (error.empty()) error = "no root element";
  return std::string_view::npos;
}

// The views point into the text being parsed and are valid only while it lives. An empty optional
// means the attribute was absent, which is not an error.
struct Attributes {
  std::optional<std::string_view> width, height, viewBox;
};

// Parses the root start tag at `t[at]`; it must be an <svg> element.
bool ParseRootTag(std::string_view t, size_t at, Attributes& out, std::string& error) {
  size_t i = at + 1;
  size_t nameStart = i;
  while (i < t.size() && !IsSpace(t[i]) && t[i] != '>' && t[i] != '/') ++i;
  std::string_view name = t.substr(nameStart, i - nameStart);
  // A namespace prefix is dropped before the comparison, so <svg:svg> is accepted too. The error
  // message below still shows the full name.
  if (size_t colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
  if (name != "svg") {
    error =
        "the root element is <" + std::string(t.substr(nameStart, i - nameStart)) + ">, not <svg>";
    return false;
  }
  while (true) {
    while (i < t.size() && IsSpace(t[i])) ++i;
    if (i >= t.size()) {
      error = "the <svg> start tag is not closed";
      return false;
    }
    // A '/' ends the tag as '>' does, which covers a self-closing <svg/>. Slashes inside quoted
    // values never get here, because each value is skipped as a whole.
    if (t[i] == '>' || t[i] == '/') return true;
    size_t attrStart = i;
    while (i < t.size() && !IsSpace(t[i]) && t[i] != '=' && t[i] != '>' && t[i] != '/') ++i;
    std::string_view attr = t.substr(attrStart, i - attrStart);
    while (i < t.size() && IsSpace(t[i])) ++i;
    if (i >= t.size() || t[i] != '=') {
      error = "attribute \"" + std::string(attr) + "\" of <svg> has no value";
      return false;
    }
    ++i;
    while (i < t.size() && IsSpace(t[i])) ++i;
    if (i >= t.size() || (t[i] != '"' && t[i] != '\'')) {
      error = "attribute \"" + std::string(attr) + "\" of <svg> is not quoted";
      return false;
    }
    char quote = t[i++];
    // The value runs to the same kind of quote that opened it, so the other kind may appear
    // inside.
    size_t valueEnd = t.find(quote, i);
    if (valueEnd == std::string_view::npos) {
      error = "attribute \"" + std::string(attr) + "\" of <svg> is not closed";
      return false;
    }
    std::string_view value = t.substr(i, valueEnd - i);
    i = valueEnd + 1;
    if (attr == "width") out.width = value;
    if (attr == "height") out.height = value;
    if (attr == "viewBox") out.viewBox = value;
  }
}

// Reads a number from the front of `s` and moves `s` past it, leaving the unit or the next number.
// from_chars takes no leading '+' and skips no spaces, so the sign is stepped over here and
// callers trim first. On failure `s` is unchanged.
bool ParseNumber(std::string_view& s, float& out) {
  const char* begin = s.data();
  if (!s.empty() && s.front() == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, s.data() + s.size(), out);
  if (ec != std::errc() || !std::isfinite(out)) return false;
  s.remove_prefix(static_cast<size_t>(ptr - s.data()));
  return true;
}

// For Relative, the parsed number is only the percentage and must not be used as pixels.
enum class Length { Absolute, Relative, Invalid };

// A length in CSS px; percentages are relative (to be taken from the viewBox).
Length ParseLength(std::string_view text, float& px) {
  std::string_view s = Trim(text);
  if (!ParseNumber(s, px)) return Length::Invalid;
  s = Trim(s);
  static constexpr std::pair<std::string_view, float> kUnits[] = {
      {"", 1.0f},    {"px", 1.0f},          {"pt", 96.0f / 72.0f},
      {"pc", 16.0f}, {"mm", 96.0f / 25.4f}, {"cm", 96.0f / 2.54f},
      {"in", 96.0f}};
  if (s == "%") return Length::Relative;
  // The whole rest of the text must equal a unit, so "72pt" becomes 96 px while "10em" and "10 px
  // wide" are Invalid.
  for (auto& [unit, factor] : kUnits) {
    if (s == unit) {
      px *= factor;
      return Length::Absolute;
    }
  }
  return Length::Invalid;
}

bool ParseViewBox(std::string_view text, Vec2& size) {
  std::array<float, 4> v{};
  std::string_view s = text;
  // Numbers may be parted by spaces, commas or both: "0 0 200 100" and "0,0,200,100" each give a
  // size of 200 by 100. The first two numbers, the origin, must parse but are then ignored.
  for (int k = 0; k < 4; ++k) {
    while (!s.empty() && (IsSpace(s.front()) || s.front() == ',')) s.remove_prefix(1);
    if (!ParseNumber(s, v[static_cast<size_t>(k)])) return false;
  }
  if (!Trim(s).empty()) return false;
  size = {v[2], v[3]};
  return size.x > 0 && size.y > 0;
}

}  // namespace

SvgSize ParseSvgSize(std::string_view text) {
  std::string error;
  size_t root = FindRootElement(text, error);
  if (root == std::string_view::npos) return Fail(error);
  Attributes attrs;
  if (!ParseRootTag(text, root, attrs, error)) return Fail(error);

  std::optional<Vec2> box;
  // A malformed viewBox fails the whole parse, even when width and height would have been enough.
  if (attrs.viewBox) {
    Vec2 b;
    if (!ParseViewBox(*attrs.viewBox, b))
      return Fail("viewBox=\"" + std::string(*attrs.viewBox) +
                  "\" is not four numbers with a positive size");
    box = b;
  }

  std::optional<float> w, h;
  // Fills `out` only for an absolute length. It returns true with `out` still empty when the
  // attribute is absent or a percentage, and false with `error` set when the value is unusable.
  auto take = [&](const std::optional<std::string_view>& attr, const char* name,
                  std::optional<float>& out) -> bool {
    if (!attr) return true;
    float px = 0;
    switch (ParseLength(*attr, px)) {
      case Length::Absolute:
        if (px <= 0) {
          error = std::string(name) + "=\"" + std::string(*attr) + "\" is not positive";
          return false;
        }
        out = px;
        return true;
      case Length::Relative:
        return true;  // taken from the viewBox below
      case Length::Invalid:
        error = std::string(name) + "=\"" + std::string(*attr) + "\" is not a length";
        return false;
    }
    return false;
  };
  if (!take(attrs.width, "width", w) || !take(attrs.height, "height", h)) return Fail(error);

  // With neither length known the viewBox size is taken as it is, so width="50%" counts as the
  // full box width, not half. With one known, the other keeps the box's proportions: height 50
  // with a 200 by 100 box gives width 50 * 200 / 100 = 100.
  if (!w && !h) {
    if (!box) return Fail("the <svg> element has neither width/height nor a viewBox");
    w = box->x;
    h = box->y;
  } else if (!w) {
    if (!box) return Fail("the <svg> element has a height but no width and no viewBox");
    w = *h * box->x / box->y;
  } else if (!h) {
    if (!box) return Fail("the <svg> element has a width but no height and no viewBox");
    h = *w * box->y / box->x;
  }
  SvgSize s;
  s.ok = true;
  s.pixels = {*w, *h};
  return s;
}

SvgSize ReadSvgSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail("cannot open the file");
  std::string text(kHeaderBytes, '\0');
  // A file shorter than the buffer puts the stream in a failed state, which is expected here;
  // gcount still tells how many bytes arrived, and the text is cut to that length.
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.empty()) return Fail("the file is empty");
  return ParseSvgSize(text);
}

}  // namespace sv
