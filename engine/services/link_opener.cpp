#include "engine/services/link_opener.h"

#include <algorithm>

namespace sv {

namespace {
LinkOpener* gPlatform = nullptr;
}

bool IsWebAddress(std::string_view address) {
  std::string_view rest;
  if (address.starts_with("https://")) {
    rest = address.substr(8);
  } else if (address.starts_with("http://")) {
    rest = address.substr(7);
  } else {
    return false;
  }
  // A host must follow the scheme.
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
    return false;
  return std::none_of(address.begin(), address.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

void LinkOpener::Install(LinkOpener* platform) {
  gPlatform = platform;
}

LinkOpener* LinkOpener::Platform() {
  return gPlatform;
}

}  // namespace sv
