/*
 * Reads a replay's text into a Replay, checking each line on the way, and writes a Replay out as
 * text. ReadReplayFile loads the bytes and hands them to ParseReplay, which runs a Reader over
 * them: header, profile, then the body of events and digests up to the "end" line. The Reader
 * stops at the first fault and returns its message in place of a replay, so a caller gets no
 * half-read one. The writers at the bottom put out the same lines in the same order, so a change
 * to either side needs its match in the other.
 */
#include "platform/headless/replay_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/data/json_pointer.h"
#include "engine/input/input.h"

namespace sv {
namespace {

// The shortest text that reads back as the same float, whatever the locale, so a replayed position
// or dt is the very value that was recorded.
std::string FloatText(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The whole text must be the number: "12x" fails, as do a sign, a space and a value too big for 64
// bits. After a failure `out` may still have been written ("12x" leaves 12), so callers must not
// use it then.
bool ParseU64(std::string_view text, uint64_t& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Takes a leading minus but no plus. The range of the value is left to the callers to check.
bool ParseInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseFloat(std::string_view text, float& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars also reads "inf" and "nan". They are refused here, since a NaN would slip through
  // range checks such as `dt < 0 || dt > 1`.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// False for text that is not %-escaped, or longer than a word of a replay may be.
bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  // An escaped byte takes three characters, so text longer than this cannot fit and is refused
  // before any decoding.
  if (text.size() > 3 * Replay::kMaxWord) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be there: "%4" at the end of the text is refused.
    if (i + 2 >= text.size()) return false;
    int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    // "%20" gives 2 * 16 + 0 = 32, a space.
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  // The test at the top allows for escapes throughout; text with few of them can pass it and still
  // be too long once decoded.
  return out.size() <= Replay::kMaxWord;
}

// Splits at spaces only, and a run of them counts as one, so there are no empty words. The words
// are views into `line` and live no longer than the text behind it.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool ParseScreenSize(std::string_view text, int& w, int& h) {
  size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  // "1280x720" splits at index 4 into 1280 and 720. A second x fails, as the rest after the first
  // must be a number as a whole.
  if (!ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) return false;
  return w >= 160 && h >= 90 && w <= 16384 && h <= 16384;
}

// Reads the lines of one replay, keeping where it is for the messages.
class Reader {
 public:
  // Both arguments are kept as views, so the text and the build must outlive the reader.
  Reader(std::string_view text, std::string_view build) : text_(text), build_(build) {}

  ReplayRead Read() {
    ReplayRead result;
    Replay r;
    // The parts must be read in this order, as each goes on from where the one before stopped. The
    // first that fails ends the chain, so error_ holds the message of that first fault.
    if (!Header(r) || !Profile(r) || !Body(r)) {
      result.error = error_;
      return result;
    }
    result.replay = std::move(r);
    return result;
  }

 private:
  // Returns false so that a check can report and leave in one statement. line_ counts from 1 and
  // names the line Next read last.
  bool Fail(const std::string& message) {
    error_ = "line " + std::to_string(line_) + ": " + message;
    return false;
  }

  // The next line; false at the end of the text or on a line no replay has.
  bool Next(std::string_view& out) {
    if (at_ >= text_.size()) {
      // Counts the line that should have been there, so the message points just past the last one.
      ++line_;
      return Fail("the file ends here, before its \"end\" line (was the recording cut short?)");
    }
    size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    out = text_.substr(at_, end - at_);
    // After a last line without a newline this is one past the end of the text. The test at the
    // top of Next allows for that, and any other use of at_ must check it before calling substr.
    at_ = end + 1;
    ++line_;
    // Lines ending in CR LF are read like those ending in LF.
    if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
    if (out.size() > Replay::kMaxLine)
      return Fail("a line of " + std::to_string(out.size()) + " characters; at most " +
                  std::to_string(Replay::kMaxLine));
    if (std::find(out.begin(), out.end(), '\0') != out.end())
      return Fail("a NUL character: this is not a replay's text");
    return true;
  }

  // The next line as "<name> <value>".
  bool Field(std::string_view name, std::string_view& value) {
    std::string_view text;
    if (!Next(text)) return false;
    std::vector<std::string_view> words = Words(text);
    if (words.size() != 2 || words[0] != name)
      return Fail("expected \"" + std::string(name) + " <value>\"");
    // A view into text_, so it stays valid while further lines are read.
    value = words[1];
    return true;
  }

  bool Header(Replay& r) {
    std::string_view text;
    if (!Next(text)) return false;
    std::vector<std::string_view> words = Words(text);
    if (words.size() != 2 || words[0] != "starvane-replay")
      return Fail("not a replay: a replay starts with \"starvane-replay <format>\"");
    // Checked before anything else is read, as the lines of another format may mean something
    // else.
    if (!ParseInt(words[1], r.format) || r.format != Replay::kFormat)
      return Fail("a replay of format " + PrintableText(std::string(words[1])) +
                  "; this build reads format " + std::to_string(Replay::kFormat) +
                  ": record it again with this build");
    if (!Next(text)) return false;
    if (text.substr(0, 6) != "build ") return Fail("expected \"build <identity>\"");
    // The rest of the line as it stands, since an identity may hold spaces, which Field would
    // refuse as extra words. The comparison is exact, down to a trailing space.
    r.build = std::string(text.substr(6));
    if (r.build != build_)
      return Fail("recorded by build \"" + PrintableText(r.build) + "\", this is \"" +
                  std::string(build_) + "\": a replay plays back only on the build that " +
                  "recorded it; record it again with this build");
    std::string_view value;
    if (!Field("seed", value)) return false;
    if (!ParseU64(value, r.seed)) return Fail("the seed is not a whole number >= 0");
    if (!Field("date", value)) return false;
    std::optional<CalendarDate> date = ParseIsoDate(value);
    if (!date) return Fail("the date is not YYYY-MM-DD");
    r.date = *date;
    if (!Field("window", value)) return false;
    // The limits are those of ParseScreenSize, shared with the screen events.
    if (!ParseScreenSize(value, r.width, r.height))
      return Fail("the window is not WIDTHxHEIGHT within 160x90 and 16384x16384");
    if (!Field("pace", value)) return false;
    if (value != "fixed" && value != "window") return Fail("the pace is neither fixed nor window");
    // Must be known before the body is read: Event refuses dt lines unless this is set.
    r.windowPaced = value == "window";
    return true;
  }

  bool Profile(Replay& r) {
    std::string_view value;
    if (!Field("profile", value)) return false;
    uint64_t count = 0;
    // Each pref takes a line of at least a dozen bytes: a larger count cannot be true.
    if (!ParseU64(value, count) || count > text_.size() / 12)
      return Fail("the profile's count is not a whole number the file could hold");
    for (uint64_t i = 0; i < count; ++i) {
      std::string_view text;
      if (!Next(text)) return false;
      std::vector<std::string_view> words = Words(text);
      // The message counts this line as still to come: with a count of 2 and a fault in the second
      // pref, it says 1.
      if (words.size() != 4 || words[0] != "pref")
        return Fail("expected \"pref <type> <key> <value>\" (" + std::to_string(count - i) +
                    " of the profile's values are still to come)");
      Replay::ProfileValue pref;
      pref.type = std::string(words[1]);
      // An empty key is refused here, because Unescape itself accepts empty text.
      if (!Unescape(words[2], pref.key) || pref.key.empty())
        return Fail("the pref's key is not %-escaped text of at most " +
                    std::to_string(Replay::kMaxWord) + " bytes");
      if (pref.type == "int") {
        int n = 0;
        if (!ParseInt(words[3], n)) return Fail("the int pref's value is not a whole number");
        // The number is parsed only to check it. The text is kept as it was written, so it does
        // not change by being read and written again.
        pref.value = std::string(words[3]);
      } else if (pref.type == "float") {
        float f = 0;
        if (!ParseFloat(words[3], f)) return Fail("the float pref's value is not a number");
        pref.value = std::string(words[3]);
      } else if (pref.type == "string") {
        if (!Unescape(words[3], pref.value))
          return Fail("the string pref's value is not %-escaped text of at most " +
                      std::to_string(Replay::kMaxWord) + " bytes");
      } else {
        return Fail("a pref of type \"" + PrintableText(pref.type) +
                    "\"; a pref is int, float or string");
      }
      r.profile.push_back(std::move(pref));
    }
    return true;
  }

  // Reads words 2 and 3 as x and y for the pointer events and the stick. Infinities and NaN are
  // already refused by ParseFloat, so the limit test deals with plain numbers.
  bool Position(const std::vector<std::string_view>& words, Vec2& out) {
    if (words.size() != 4) return Fail("expected \"<frame> <event> <x> <y>\"");
    if (!ParseFloat(words[2], out.x) || !ParseFloat(words[3], out.y) ||
        std::fabs(out.x) > Replay::kMaxPosition || std::fabs(out.y) > Replay::kMaxPosition)
      return Fail("the position is not two numbers within +-1e6");
    return true;
  }

  // Body has made sure that words[1] exists; each kind checks the rest of its words before it
  // touches them. The event joins the replay at the very end, once all its checks have passed.
  bool Event(const std::vector<std::string_view>& words, uint64_t frame, Replay& r) {
    Replay::Event e;
    e.frame = frame;
    if (words[1] == "session") {
      if (words.size() != 3) return Fail("expected \"<frame> session <name>\"");
      e.kind = Replay::Event::Kind::Session;
      if (!Unescape(words[2], e.session)) return Fail("the session event is not %-escaped text");
    } else if (words[1] == "screen") {
      e.kind = Replay::Event::Kind::Screen;
      if (words.size() != 3 || !ParseScreenSize(words[2], e.width, e.height))
        return Fail("the screen is not WIDTHxHEIGHT within 160x90 and 16384x16384");
    } else if (words[1] == "dt") {
      // Under a fixed pace the frame's length is not the recording's to say, so a dt line there
      // contradicts the header.
      if (!r.windowPaced) return Fail("a frame's dt in a replay of fixed frames");
      e.kind = Replay::Event::Kind::Dt;
      if (words.size() != 3 || !ParseFloat(words[2], e.dt) || e.dt < 0 || e.dt > 1)
        return Fail("a frame's dt is a number of seconds from 0 to 1");
    } else {
      // Session, screen and dt are the replay's own words; whatever is left must be one of the
      // input events.
      std::optional<InputEvent::Kind> kind = InputEventKindFromWord(words[1]);
      if (!kind) return Fail("no event is called \"" + PrintableText(std::string(words[1])) + "\"");
      e.input.kind = *kind;
      switch (*kind) {
        case InputEvent::Kind::Press:
        case InputEvent::Kind::Move:
        case InputEvent::Kind::Release:
          if (!Position(words, e.input.position)) return false;
          break;
        case InputEvent::Kind::Stick:
          if (!Position(words, e.input.position)) return false;
          // The axes travel in the position field, but with a far tighter range than the one
          // Position allows.
          if (std::fabs(e.input.position.x) > 1 || std::fabs(e.input.position.y) > 1)
            return Fail("the stick's axes are from -1 to 1");
          break;
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp:
          // The size is tested first, so words[2] is read only when it is there. The upper bound
          // keeps the key below Key::Count.
          if (words.size() != 3 || !ParseInt(words[2], e.input.key) || e.input.key < 0 ||
              e.input.key >= static_cast<int>(Key::Count))
            return Fail("expected \"<frame> " + std::string(words[1]) + " <key 0 to " +
                        std::to_string(static_cast<int>(Key::Count) - 1) + ">\"");
          break;
        case InputEvent::Kind::AllKeysUp:
          if (words.size() != 2) return Fail("expected \"<frame> keys-up\"");
          break;
        case InputEvent::Kind::Focus:
          if (words.size() != 3 || (words[2] != "0" && words[2] != "1"))
            return Fail("expected \"<frame> focus 0|1\"");
          e.input.focused = words[2] == "1";
          break;
        // Marks the number of kinds and is not an event itself; it is listed so that the switch
        // covers the whole enum.
        case InputEvent::Kind::Count:
          return Fail("no such event");
      }
    }
    r.events.push_back(std::move(e));
    return true;
  }

  bool Digest(const std::vector<std::string_view>& words, uint64_t frame, Replay& r) {
    // Body lets frames only stay or rise, so >= here comes down to the same frame again: there is
    // at most one digest a frame.
    if (!r.digests.empty() && r.digests.back().frame >= frame)
      return Fail("a second digest for frame " + std::to_string(frame));
    // The test for fewer than 3 words must come first: the sizes are unsigned, and 1 - 2 would
    // wrap to a huge number.
    if (words.size() < 3 || words.size() - 2 > Replay::kMaxDigestFields)
      return Fail("a digest has from 1 to " + std::to_string(Replay::kMaxDigestFields) +
                  " name=value fields");
    Replay::Digest d;
    d.frame = frame;
    for (size_t i = 2; i < words.size(); ++i) {
      // The first '=' parts name and value. EscapeReplayWord writes an '=' inside either as %3D,
      // so it cannot be taken for the separator. An empty value is allowed, an empty name is not.
      size_t eq = words[i].find('=');
      std::string name, value;
      if (eq == std::string_view::npos || eq == 0 || !Unescape(words[i].substr(0, eq), name) ||
          !Unescape(words[i].substr(eq + 1), value))
        return Fail("a digest field is not name=value, each at most " +
                    std::to_string(Replay::kMaxWord) + " bytes");
      d.fields.emplace_back(std::move(name), std::move(value));
    }
    r.digests.push_back(std::move(d));
    return true;
  }

  bool Body(Replay& r) {
    // The frame of the latest event or digest. Both kinds share it, so frames may repeat but not
    // go back across the two.
    uint64_t last = 0;
    for (;;) {
      std::string_view text;
      if (!Next(text)) return false;
      std::vector<std::string_view> words = Words(text);
      if (words.empty()) return Fail("an empty line");
      if (words[0] == "end") {
        if (words.size() != 2 || !ParseU64(words[1], r.frames) || r.frames > Replay::kMaxFrames)
          return Fail("expected \"end <frames>\", at most " + std::to_string(Replay::kMaxFrames));
        // An end equal to the last frame is still accepted; only a smaller one is refused.
        if (r.frames < last)
          return Fail("the replay ends at frame " + std::to_string(r.frames) +
                      ", before its last event");
        // Only spaces may follow: Words does not split at a newline, so even a blank line after
        // the end counts as text. The test of at_ comes first because substr throws when it starts
        // past the end of the text.
        if (at_ < text_.size() && !Words(text_.substr(at_)).empty()) {
          ++line_;
          return Fail("text after the \"end\" line");
        }
        return true;
      }
      uint64_t frame = 0;
      // Frames count from 0, so an event must lie below kMaxFrames, while the number of frames on
      // the end line may equal it (2160000).
      if (!ParseU64(words[0], frame) || frame >= Replay::kMaxFrames)
        return Fail("expected a frame number below " + std::to_string(Replay::kMaxFrames) +
                    " or \"end\"");
      if (frame < last)
        return Fail("frame " + std::to_string(frame) + " comes after frame " +
                    std::to_string(last));
      last = frame;
      // Event and Digest use words[1] unchecked and rely on this.
      if (words.size() < 2) return Fail("a frame number with no event");
      if (words[1] == "digest") {
        if (!Digest(words, frame, r)) return false;
      } else if (!Event(words, frame, r)) {
        return false;
      }
    }
  }

  std::string_view text_;
  std::string_view build_;
  size_t at_ = 0;
  size_t line_ = 0;
  std::string error_;
};

}  // namespace

// Leaves only printable ASCII without spaces, which keeps one word one word when the line is split
// again. A space becomes "%20" and the two UTF-8 bytes C3 A9 become "%C3%A9". It sets no limit on
// length; kMaxWord is checked on reading.
std::string EscapeReplayWord(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would index kHex below its start;
    // unsigned, they run from 0 to 255.
    auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b >= 0x7F || c == '%' || c == '=') {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

ReplayRead ParseReplay(std::string_view text, std::string_view build) {
  // Refuses oversized text before any of it is parsed. No line is at fault, so this message names
  // none.
  if (text.size() > Replay::kMaxBytes) {
    ReplayRead result;
    result.error = "the replay is " + std::to_string(text.size()) + " bytes; at most " +
                   std::to_string(Replay::kMaxBytes);
    return result;
  }
  return Reader(text, build).Read();
}

ReplayRead ReadReplayFile(const std::string& path, std::string_view build) {
  ReplayRead result;
  // Not blocking: a FIFO in the file's place must not hang the program.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.error = "cannot be opened: " + std::string(std::strerror(errno));
    return result;
  }
  struct stat st {};
  // Asks about the open descriptor, not the path, so the answer holds for the file that will be
  // read even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    result.error = "is not a regular file";
    return result;
  }
  // Saves reading a file that is known to be too big. It does not replace the check in the loop,
  // as the file can grow after this.
  if (static_cast<uint64_t>(st.st_size) > Replay::kMaxBytes) {
    ::close(fd);
    result.error = "is " + std::to_string(st.st_size) + " bytes; a replay is at most " +
                   std::to_string(Replay::kMaxBytes);
    return result;
  }
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal came before any data did; the read is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      result.error = "cannot be read: " + std::string(std::strerror(errno));
      return result;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    // Checked after each piece, so text goes over the limit by at most one buffer (64 KiB) before
    // the read is given up.
    if (text.size() > Replay::kMaxBytes) {
      ::close(fd);
      result.error = "grew beyond " + std::to_string(Replay::kMaxBytes) + " bytes while read";
      return result;
    }
  }
  ::close(fd);
  return ParseReplay(text, build);
}

// The order of the lines is the one Header and Profile expect. The build goes out unescaped, up to
// the end of its line, so it must hold no line break.
std::string ReplayHeaderText(const Replay& r) {
  std::string out = "starvane-replay " + std::to_string(r.format) + "\n";
  out += "build " + r.build + "\n";
  out += "seed " + std::to_string(r.seed) + "\n";
  out += "date " + IsoDateText(r.date) + "\n";
  out += "window " + std::to_string(r.width) + "x" + std::to_string(r.height) + "\n";
  out += std::string("pace ") + (r.windowPaced ? "window" : "fixed") + "\n";
  out += "profile " + std::to_string(r.profile.size()) + "\n";
  for (const Replay::ProfileValue& p : r.profile) {
    // Numbers are kept as text already and need no escapes; only a string can hold spaces or other
    // bytes that would break the line.
    std::string value = p.type == "string" ? EscapeReplayWord(p.value) : p.value;
    out += "pref " + p.type + " " + EscapeReplayWord(p.key) + " " + value + "\n";
  }
  return out;
}

// The replay's own kinds are finished in the first switch. An input event falls out of it and gets
// its word from InputEventWord, then its arguments in the second: two numbers, a key, a flag or
// nothing.
std::string ReplayEventLine(const Replay::Event& e) {
  std::string out = std::to_string(e.frame) + " ";
  switch (e.kind) {
    case Replay::Event::Kind::Session:
      return out + "session " + EscapeReplayWord(e.session) + "\n";
    case Replay::Event::Kind::Dt:
      return out + "dt " + FloatText(e.dt) + "\n";
    case Replay::Event::Kind::Screen:
      return out + "screen " + std::to_string(e.width) + "x" + std::to_string(e.height) + "\n";
    case Replay::Event::Kind::Input:
      break;
  }
  const InputEvent& in = e.input;
  out += std::string(InputEventWord(in.kind));
  switch (in.kind) {
    case InputEvent::Kind::Press:
    case InputEvent::Kind::Move:
    case InputEvent::Kind::Release:
    case InputEvent::Kind::Stick:
      out += " " + FloatText(in.position.x) + " " + FloatText(in.position.y);
      break;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
      out += " " + std::to_string(in.key);
      break;
    case InputEvent::Kind::Focus:
      out += in.focused ? " 1" : " 0";
      break;
    case InputEvent::Kind::AllKeysUp:
    case InputEvent::Kind::Count:
      break;
  }
  return out + "\n";
}

// Names and values are escaped one by one and the '=' between them is not, which is how the reader
// finds it.
std::string ReplayDigestLine(const Replay::Digest& d) {
  std::string out = std::to_string(d.frame) + " digest";
  for (const auto& [name, value] : d.fields)
    out += " " + EscapeReplayWord(name) + "=" + EscapeReplayWord(value);
  return out + "\n";
}

// The count must not be below the frame of the last event or digest, or the reader refuses the
// replay.
std::string ReplayEndLine(uint64_t frames) {
  return "end " + std::to_string(frames) + "\n";
}

std::string ReplayText(const Replay& r) {
  std::string out = ReplayHeaderText(r);
  // Events and digests of one frame: the events come first, as they come before the frame.
  size_t d = 0;
  // Merges two lists that must each be in frame order already. With events at 12, 59 and 60 and a
  // digest at 59, the digest is held back at the event of 59, since 59 < 59 is false, and goes out
  // just before that of 60. Digests later than the last event follow after the loop.
  for (const Replay::Event& e : r.events) {
    while (d < r.digests.size() && r.digests[d].frame < e.frame)
      out += ReplayDigestLine(r.digests[d++]);
    out += ReplayEventLine(e);
  }
  while (d < r.digests.size()) out += ReplayDigestLine(r.digests[d++]);
  return out + ReplayEndLine(r.frames);
}

}  // namespace sv
