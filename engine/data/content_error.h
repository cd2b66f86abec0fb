#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace sv {

// A data file that the game cannot use. The message is one line naming the file, the field
// (as a JSON pointer, e.g. "/ships/3/cost_Coins") and what was wrong, for example:
//   data/ships.json: /ships/3/cost_Coins: expected a whole number >= 0, found "abc"
// The program prints it and exits with status 2.
class ContentError : public std::runtime_error {
 public:
  // `pointer` may be empty for a problem with the whole file (unreadable, malformed).
  ContentError(std::string file, std::string pointer, std::string detail);

  // The usual case: a value that is not what the field needs. `found` is the offending value
  // as JSON text, or empty when the field is missing.
  static ContentError Expected(std::string file, std::string pointer, std::string_view expected,
                               std::string_view found);

  const std::string& File() const { return file_; }
  const std::string& Pointer() const { return pointer_; }
  const std::string& Detail() const { return detail_; }

 private:
  std::string file_;
  std::string pointer_;
  std::string detail_;
};

}  // namespace sv
