#pragma once
#include <string>
#include <string_view>

namespace sv {

// Messages about data are one line each, so a control character of a file's text is shown in
// them as \xHH instead of breaking the line.
inline void AppendPrintable(std::string& out, char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte == 0x7F) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  } else {
    out += c;
  }
}

inline std::string PrintableText(std::string_view text) {
  std::string out;
  for (char c : text) AppendPrintable(out, c);
  return out;
}

// A key as one token of a JSON pointer: "~" becomes "~0" and "/" becomes "~1"; control
// characters show as \xHH.
inline std::string JsonPointerToken(std::string_view key) {
  std::string token;
  for (char c : key) {
    if (c == '~') {
      token += "~0";
    } else if (c == '/') {
      token += "~1";
    } else {
      AppendPrintable(token, c);
    }
  }
  return token;
}

}  // namespace sv
