#pragma once
#include <string>
#include <string_view>

namespace sv {

// Whether `address` is an absolute http or https address: a host name or bracketed IP address
// with an optional port and no user name, and only the characters an address may hold as they
// stand (ASCII letters, digits and -._~:/?#[]@!$&'()*+,;=), with every % starting an %HH
// escape. The only kind of link the game ever opens.
bool IsWebAddress(std::string_view address);

// Opens a web address with the system (the browser, the store app).
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Returns whether the system was asked to open it; refused addresses are logged.
  virtual bool OpenURL(const std::string& address) = 0;

  // The opener of this device, installed by the program at start-up (not owned); nullptr where
  // links cannot be opened.
  static void Install(LinkOpener* platform);
  static LinkOpener* Platform();
};

}  // namespace sv
