// The check every link passes before the game hands it to the system (IsWebAddress): only
// absolute http and https addresses, which xdg-open and the browser cannot take for anything
// else.
#include <cctype>
#include <string>
#include <string_view>

#include "engine/services/link_opener.h"
#include "fuzz/fuzz_check.h"

namespace {

namespace fuzz = sv::fuzz;

bool IsHexDigit(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Characters an address may hold as they are (the unreserved and reserved ones); everything
// else must be written as %HH.
bool IsAddressCharacter(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

// The authority of an accepted address: a host name or bracketed IP address and an optional
// port, with no user name (a "user@" part can make an address look like another site's).
void CheckAuthority(std::string_view authority) {
  fuzz::Expect(authority.find('@') == std::string_view::npos, "an address with a user name");
  std::string_view host = authority;
  if (!host.empty() && host.front() == '[') {
    size_t close = host.find(']');
    fuzz::Expect(close != std::string_view::npos && close > 1, "an unclosed IP address");
    for (char c : host.substr(1, close - 1))
      fuzz::Expect(IsHexDigit(c) || c == ':' || c == '.', "an IP address of other characters");
    host = host.substr(close + 1);
    fuzz::Expect(host.empty() || host.front() == ':', "text after an IP address");
  } else {
    size_t colon = host.find(':');
    std::string_view name = host.substr(0, colon);
    fuzz::Expect(!name.empty(), "an address without a host");
    for (char c : name)
      fuzz::Expect(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.',
                   "a host name of other characters");
    host = colon == std::string_view::npos ? std::string_view() : host.substr(colon);
  }
  if (host.empty()) return;
  std::string_view port = host.substr(1);
  fuzz::Expect(port.size() <= 5, "a port number too long");
  for (char c : port)
    fuzz::Expect(std::isdigit(static_cast<unsigned char>(c)), "a port of other characters");
  fuzz::Expect(port.empty() || std::stoi(std::string(port)) <= 65535, "a port above 65535");
}

void CheckAccepted(std::string_view address) {
  size_t schemeEnd = address.find("://");
  fuzz::Expect(schemeEnd != std::string_view::npos, "an address without a scheme");
  std::string_view scheme = address.substr(0, schemeEnd);
  fuzz::Expect(scheme == "http" || scheme == "https", "a scheme other than http or https");
  for (size_t i = 0; i < address.size(); ++i) {
    fuzz::Expect(IsAddressCharacter(address[i]), "a character an address cannot hold");
    if (address[i] == '%')
      fuzz::Expect(
          i + 2 < address.size() && IsHexDigit(address[i + 1]) && IsHexDigit(address[i + 2]),
          "a % that escapes nothing");
  }
  std::string_view rest = address.substr(schemeEnd + 3);
  CheckAuthority(rest.substr(0, rest.find_first_of("/?#")));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view address(reinterpret_cast<const char*>(data), size);
  if (sv::IsWebAddress(address)) CheckAccepted(address);
  return 0;
}
