#include "platform/desktop/desktop_links.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace sv::testing {
namespace {

// A stand-in for xdg-open that writes the arguments it was given, one a line, to a file.
class RecordingOpener {
 public:
  RecordingOpener() {
    std::ofstream script(Program());
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << Record() << "'\n";
    script.close();
    chmod(Program().c_str(), 0755);
  }
  std::string Program() const { return dir.File("opener"); }
  std::string Record() const { return dir.File("args.txt"); }
  std::string Recorded() const {
    std::ifstream in(Record());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  TempDir dir;
};

TEST(IsWebAddress, OnlyHttpAndHttpsWithAHost) {
  struct Case {
    const char* address;
    bool web;
  };
  const Case cases[] = {
      {"https://play.google.com/store/apps/details?id=x", true},
      {"http://example.com", true},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"HTTPS://example.com", false},
      {"ftp://example.com", false},
      {"--help", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--new-window", false},
      {"", false},
      {"https://example.com:8443/a%20b?q=1&r=(2)#top", true},
      {"https://[::1]:8080/", true},
      {"https://sub-domain.example.com./", true},
      // Found by fuzzing: a byte above ASCII in the host.
      {"http://ex\xd8mple.com", false},
      {"https://ex\xc3\xa4mple.com", false},
      // A user name can make an address look like another site's.
      {"https://play.google.com@example.com/", false},
      {"https://user:secret@example.com", false},
      {"https://:443/", false},
      {"https://example.com:/", false},
      {"https://example.com:65536/", false},
      {"https://example.com:80a/", false},
      {"https://[::1/", false},
      {"https://[]/", false},
      {"https://[::1]x/", false},
      {"https://exa_mple.com/", false},
      {"https://example.com\\@evil.com/", false},
      {"https://example.com/\"onclick", false},
      {"https://example.com/<script>", false},
      {"https://example.com/`id`", false},
      {"https://example.com/{x}|y^", false},
      {"https://example.com/%zz", false},
      {"https://example.com/%4", false},
      {"https://example.com/\x7f", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
}

TEST(DesktopLinks, OpensAListedWebAddressAsOneArgumentWithoutAShell) {
  RecordingOpener opener;
  // Shell syntax inside the address stays text: no shell ever sees it.
  std::string address =
      "https://example.com/?q=$(touch$IFS" + opener.dir.File("pwned") + ");x&y=$HOME'";
  DesktopLinks links({address}, opener.Program());
  EXPECT_TRUE(links.OpenURL(address));
  links.WaitForOpeners();
  EXPECT_EQ(opener.Recorded(), address + "\n");
  EXPECT_FALSE(std::filesystem::exists(opener.dir.File("pwned")));
}

TEST(DesktopLinks, RefusesWhatIsNotAListedWebAddress) {
  RecordingOpener opener;
  const std::string listed = "https://example.com/starvane";
  DesktopLinks links({listed, "file:///etc/passwd"}, opener.Program());
  for (const char* address :
       {"file:///etc/passwd", "https://example.com/other", "--version", "mailto:a@b.c"}) {
    LogCapture log;
    EXPECT_FALSE(links.OpenURL(address)) << address;
    EXPECT_EQ(log.Matching(LogLevel::Warning, {"link refused", address}).size(), 1u) << address;
  }
  links.WaitForOpeners();
  EXPECT_FALSE(std::filesystem::exists(opener.Record()));
}

TEST(DesktopLinks, AMissingOpenerIsLoggedNotFatal) {
  TempDir dir;
  const std::string listed = "https://example.com/starvane";
  DesktopLinks links({listed}, dir.File("no-such-opener"));
  LogCapture log;
  EXPECT_FALSE(links.OpenURL(listed));
  EXPECT_EQ(log.Matching(LogLevel::Warning, {"link not opened"}).size(), 1u);
}

}  // namespace
}  // namespace sv::testing
