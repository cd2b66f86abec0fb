#include "engine/services/link_opener.h"

#include <algorithm>

namespace sv {

namespace {
LinkOpener* gPlatform = nullptr;

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The characters an address may hold as they stand; anything else (spaces, quotes, backslashes,
// control characters, bytes above ASCII) must be written as %HH.
bool IsAddressCharacter(char c) {
  return IsAsciiLetterOrDigit(c) ||
         std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

bool EscapesAreWhole(std::string_view address) {
  for (size_t i = 0; i < address.size(); ++i) {
    if (address[i] != '%') continue;
    if (i + 2 >= address.size() || !IsHexDigit(address[i + 1]) || !IsHexDigit(address[i + 2]))
      return false;
  }
  return true;
}

bool IsHostName(std::string_view host) {
  return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
    return IsAsciiLetterOrDigit(c) || c == '-' || c == '.';
  });
}

// "[::1]", "[2001:db8::7]": hexadecimal digits, colons and dots between brackets.
bool IsIpLiteral(std::string_view host) {
  if (host.size() < 3 || host.front() != '[' || host.back() != ']') return false;
  host = host.substr(1, host.size() - 2);
  return std::all_of(host.begin(), host.end(),
                     [](char c) { return IsHexDigit(c) || c == ':' || c == '.'; });
}

bool IsPort(std::string_view port) {
  if (port.empty() || port.size() > 5) return false;
  int value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= 65535;
}

// The host and optional port. A user name ("name@host") is refused: it can make an address
// look like another site's.
bool IsAuthority(std::string_view authority) {
  if (authority.find('@') != std::string_view::npos) return false;
  size_t hostEnd = authority.front() == '[' ? authority.find(']') + 1 : authority.find(':');
  if (hostEnd == 0) return false;  // an unclosed bracket
  std::string_view host = authority.substr(0, hostEnd);
  if (!(host.front() == '[' ? IsIpLiteral(host) : IsHostName(host))) return false;
  if (hostEnd >= authority.size()) return true;
  return authority[hostEnd] == ':' && IsPort(authority.substr(hostEnd + 1));
}

}  // namespace

bool IsWebAddress(std::string_view address) {
  std::string_view rest;
  if (address.starts_with("https://")) {
    rest = address.substr(8);
  } else if (address.starts_with("http://")) {
    rest = address.substr(7);
  } else {
    return false;
  }
  if (!std::all_of(address.begin(), address.end(), IsAddressCharacter)) return false;
  if (!EscapesAreWhole(address)) return false;
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  return !authority.empty() && IsAuthority(authority);
}

void LinkOpener::Install(LinkOpener* platform) {
  gPlatform = platform;
}

LinkOpener* LinkOpener::Platform() {
  return gPlatform;
}

}  // namespace sv
