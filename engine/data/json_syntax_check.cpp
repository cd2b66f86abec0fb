/*
 * Runs the SAX parser over a text with a handler that builds no document and only tracks the
 * position. Each open object or array is a Level on a stack; the callbacks for values, keys, opens
 * and closes keep that stack in step, and Pointer reads it to name a place. A callback that
 * returns false ends the parse, and Stop has by then stored the first fault and its pointer for
 * CheckJsonSyntax to throw.
 */
#include "engine/data/json_syntax_check.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "engine/data/content_error.h"
#include "engine/data/json_pointer.h"

namespace sv {
namespace {

using nlohmann::json;

// Follows where the parser is, as a JSON pointer, and stops at the first fault.
class SyntaxScan : public json::json_sax_t {
 public:
  explicit SyntaxScan(std::string_view text) : text_(text) {}

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& name) override {
    Level& level = levels_.back();
    if (!level.keys.insert(name).second) {
      // Set before Stop, because Stop takes the pointer from the stack: the fault then names the
      // repeated key and not just the object around it.
      level.key = name;
      level.hasKey = true;
      return Stop("expected each key once in its object, found \"" + PrintableText(name) +
                  "\" again");
    }
    level.key = name;
    level.hasKey = true;
    return true;
  }

  bool parse_error(std::size_t position, const std::string& lastToken,
                   const nlohmann::detail::exception& error) override {
    // Error id 406 is the library's number overflow. The token itself is well formed, so it is
    // quoted instead of being called malformed.
    if (error.id == 406) {
      return Stop("expected a number a double can hold (at most about 1.8e308), found " +
                  lastToken);
    }
    Stop(Malformed(position, error.what()));
    return false;
  }

  // The fault found, if any.
  const std::optional<std::string>& Fault() const { return fault_; }
  const std::string& FaultPointer() const { return faultPointer_; }

 private:
  struct Level {
    bool array = false;
    std::size_t next = 0;  // index of the element being read
    bool hasKey = false;
    std::string key;
    std::set<std::string> keys;
  };

  // In {"a": [1, 2, x]} the object level holds key a and the array level has counted two finished
  // elements, so the fault at x gets "/a/2".
  std::string Pointer() const {
    std::string pointer;
    for (const Level& level : levels_) {
      if (level.array) {
        pointer += "/" + std::to_string(level.next);
      } else if (level.hasKey) {
        pointer += "/" + JsonPointerToken(level.key);
      }
    }
    return pointer;
  }

  // A value is complete: the enclosing array moves on, the enclosing object waits for a key.
  bool Value() {
    if (levels_.empty()) return true;
    Level& level = levels_.back();
    if (level.array) {
      ++level.next;
    } else {
      // Without this, a fault between two fields would be placed at the field just finished.
      level.hasKey = false;
    }
    return true;
  }

  bool Open(bool array) {
    // Tested before the push: the 64th level opens, the 65th is refused, and the pointer names the
    // value that would have opened it.
    if (levels_.size() >= kMaxJsonDepth) {
      return Stop("expected at most " + std::to_string(kMaxJsonDepth) +
                  " levels of nesting, found more");
    }
    levels_.push_back(Level{array, 0, false, {}, {}});
    return true;
  }

  // A closed container is itself a finished value of its parent, so the parent moves on as it does
  // after a number.
  bool Close() {
    levels_.pop_back();
    return Value();
  }

  bool Stop(std::string detail) {
    if (!fault_) {
      fault_ = std::move(detail);
      faultPointer_ = Pointer();
    }
    return false;
  }

  // The line and column of the byte the parser stopped at, with the parser's own words
  // ("syntax error while parsing object - ...") but not its exception id and offset.
  std::string Malformed(std::size_t position, const std::string& what) const {
    std::size_t at = position == 0 ? 0 : std::min(position - 1, text_.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < at; ++i) {
      if (text_[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    std::string reason = what;
    // What precedes the first ": " after "parse error" is the parser's own id and position, worked
    // out anew here. If either mark is absent, the whole message stays.
    if (auto p = what.find("parse error"); p != std::string::npos) {
      if (auto colon = what.find(": ", p); colon != std::string::npos) {
        reason = what.substr(colon + 2);
      }
    }
    // The parser quotes what it last read, which may be any byte: keep the line printable.
    std::string printable;
    for (char c : reason) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x20 && byte < 0x7F) {
        printable += c;
      } else {
        static constexpr char kHex[] = "0123456789ABCDEF";
        printable += {'<', kHex[byte >> 4], kHex[byte & 15], '>'};
      }
    }
    reason = printable;
    return "malformed JSON at line " + std::to_string(line) + ", column " +
           std::to_string(at - lineStart + 1) + " (offset " + std::to_string(at) + "): " + reason;
  }

  std::string_view text_;
  std::vector<Level> levels_;
  std::optional<std::string> fault_;
  std::string faultPointer_;
};

}  // namespace

void CheckJsonSyntax(const std::string& file, std::string_view text) {
  SyntaxScan scan(text);
  bool passed = false;
  try {
    passed = json::sax_parse(text.begin(), text.end(), &scan);
  } catch (const json::exception& e) {
    throw ContentError(file, "", std::string("malformed JSON: ") + e.what());
  }
  if (!passed) {
    throw ContentError(file, scan.FaultPointer(),
                       scan.Fault().value_or("malformed JSON (the parser stopped early)"));
  }
}

}  // namespace sv
