#pragma once
#include <string>
#include <string_view>

namespace sv {

// A key as one token of a JSON pointer: "~" becomes "~0" and "/" becomes "~1". Pointers end up
// in one-line messages, so a control character in a key is shown as \xHH instead of breaking
// the line.
inline std::string JsonPointerToken(std::string_view key) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string token;
  for (char c : key) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '~') {
      token += "~0";
    } else if (c == '/') {
      token += "~1";
    } else if (byte < 0x20 || byte == 0x7F) {
      token += "\\x";
      token += kHex[byte >> 4];
      token += kHex[byte & 0xF];
    } else {
      token += c;
    }
  }
  return token;
}

}  // namespace sv
