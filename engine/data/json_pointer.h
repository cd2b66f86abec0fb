#pragma once
#include <string>
#include <string_view>

namespace sv {

// A key as one token of a JSON pointer: "~" becomes "~0" and "/" becomes "~1".
inline std::string JsonPointerToken(std::string_view key) {
  std::string token;
  for (char c : key) {
    if (c == '~') {
      token += "~0";
    } else if (c == '/') {
      token += "~1";
    } else {
      token += c;
    }
  }
  return token;
}

}  // namespace sv
