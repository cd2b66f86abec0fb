/*
 * Turns one JSON value into a checked C++ value, or throws a ContentError that says where and why.
 * The typed reads share one path: word the expectation, refuse a missing value, check the JSON
 * type and any range, then convert. Field and AsArray hand out child readers with a longer
 * pointer, so a failure deep in a file still names its exact place. Readers hold borrowed pointers
 * into the parsed document and never change it.
 */
#include "engine/data/json_reader.h"

#include "engine/data/json_pointer.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace sv {

namespace {

// The stream drops trailing zeros and keeps six significant digits, so 0.5 reads "0.5" where
// std::to_string would give "0.500000".
std::string Number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

constexpr std::size_t kFoundTextLimit = 48;

}  // namespace

std::string IntRange::Describe() const {
  if (min == INT_MIN && max == INT_MAX) return "a whole number";
  if (max == INT_MAX) return "a whole number >= " + std::to_string(min);
  if (min == INT_MIN) return "a whole number <= " + std::to_string(max);
  if (min == max) return "the whole number " + std::to_string(min);
  return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

bool NumberLimits::Contains(double v) const {
  // NaN compares false with everything, so without this test it would slip past both limit checks
  // below.
  if (!std::isfinite(v)) return false;
  if (hasMin && (minExclusive ? v <= min : v < min)) return false;
  if (hasMax && v > max) return false;
  return true;
}

std::string NumberLimits::Describe() const {
  if (hasMin && hasMax) return "a number from " + Number(min) + " to " + Number(max);
  if (hasMin) return std::string("a number ") + (minExclusive ? "> " : ">= ") + Number(min);
  if (hasMax) return "a number <= " + Number(max);
  return "a number";
}

std::string JsonReader::FoundText() const {
  if (!value_) return "";
  std::string text = value_->dump();
  // Text over 48 bytes is cut. If the byte at index 48 continues a UTF-8 character, the cut moves
  // back to that character's first byte: a two-byte character at 47 and 48 is dropped whole, and
  // 47 bytes remain before the dots.
  if (text.size() > kFoundTextLimit) {
    // Cut between characters, not inside one.
    std::size_t cut = kFoundTextLimit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    text += "...";
  }
  return text;
}

void JsonReader::FailExpected(std::string_view expected) const {
  throw ContentError::Expected(*file_, pointer_, expected, FoundText());
}

void JsonReader::Fail(std::string detail) const {
  throw ContentError(*file_, pointer_, std::move(detail));
}

void JsonReader::FailEnum(std::string_view names) const {
  FailExpected("one of " + std::string(names));
}

// Typed reads call this before touching value_, which is null for a missing field; FoundText is
// then empty and the error says "missing".
void JsonReader::RequirePresent(std::string_view expected) const {
  if (!value_) FailExpected(expected);
}

int JsonReader::AsInt(IntRange range) const {
  const std::string expected = range.Describe();
  RequirePresent(expected);
  // Numbers written with a fraction or an exponent, such as 3.0 or 1e3, are stored as floating
  // point and refused here.
  if (!value_->is_number_integer()) FailExpected(expected);
  // The parser stores non-negative integers as unsigned. The INT_MAX test must come before the
  // cast: 18446744073709551615 would become -1 and pass a range that includes -1.
  if (value_->is_number_unsigned()) {
    auto v = value_->get<unsigned long long>();
    if (v > static_cast<unsigned long long>(INT_MAX) ||
        !range.Contains(static_cast<long long>(v))) {
      FailExpected(expected);
    }
    return static_cast<int>(v);
  }
  auto v = value_->get<long long>();
  if (!range.Contains(v)) FailExpected(expected);
  return static_cast<int>(v);
}

float JsonReader::AsFloat(NumberLimits range) const {
  const std::string expected = range.Describe();
  RequirePresent(expected);
  if (!value_->is_number()) FailExpected(expected);
  double v = value_->get<double>();
  // A finite double such as 1e39 passes an unlimited range but does not fit a float, and
  // converting it would be undefined.
  if (std::fabs(v) > std::numeric_limits<float>::max() || !range.Contains(v)) {
    FailExpected(expected);
  }
  return static_cast<float>(v);
}

bool JsonReader::AsBool() const {
  RequirePresent("true or false");
  if (!value_->is_boolean()) FailExpected("true or false");
  return value_->get<bool>();
}

std::string JsonReader::AsString(bool allowEmpty) const {
  const char* expected = allowEmpty ? "a string" : "a non-empty string";
  RequirePresent(expected);
  if (!value_->is_string()) FailExpected(expected);
  const auto& text = value_->get_ref<const std::string&>();
  if (!allowEmpty && text.empty()) FailExpected(expected);
  return text;
}

Vec2 JsonReader::AsVec2(NumberLimits range) const {
  std::string expected = "a pair of numbers [x, y]";
  if (range.hasMin || range.hasMax) expected += ", each " + range.Describe();
  RequirePresent(expected);
  if (!value_->is_array() || value_->size() != 2) FailExpected(expected);
  const auto& x = (*value_)[0];
  const auto& y = (*value_)[1];
  if (!x.is_number() || !y.is_number()) FailExpected(expected);
  double xv = x.get<double>(), yv = y.get<double>();
  if (!range.Contains(xv) || !range.Contains(yv) ||
      std::fabs(xv) > std::numeric_limits<float>::max() ||
      std::fabs(yv) > std::numeric_limits<float>::max()) {
    FailExpected(expected);
  }
  return {static_cast<float>(xv), static_cast<float>(yv)};
}

std::vector<JsonReader> JsonReader::AsArray(std::size_t minSize) const {
  std::string expected = "an array";
  if (minSize == 1) expected = "a non-empty array";
  if (minSize > 1) expected = "an array of at least " + std::to_string(minSize) + " entries";
  RequirePresent(expected);
  if (!value_->is_array() || value_->size() < minSize) FailExpected(expected);
  std::vector<JsonReader> elements;
  elements.reserve(value_->size());
  for (std::size_t i = 0; i < value_->size(); ++i) {
    elements.emplace_back(*file_, pointer_ + "/" + std::to_string(i), &(*value_)[i]);
  }
  return elements;
}

const JsonReader& JsonReader::AsObject() const {
  RequirePresent("an object");
  if (!value_->is_object()) FailExpected("an object");
  return *this;
}

// A missing key is no error yet: the child gets a null value and the full pointer, such as
// "/ships/3/cost", so a typed read can report it or an optional read can use its default.
JsonReader JsonReader::Field(std::string_view key) const {
  AsObject();
  std::string pointer = pointer_ + "/" + JsonPointerToken(key);
  auto it = value_->find(key);
  return JsonReader(*file_, std::move(pointer), it == value_->end() ? nullptr : &*it);
}

std::vector<std::string> JsonReader::Keys() const {
  AsObject();
  std::vector<std::string> keys;
  for (auto it = value_->begin(); it != value_->end(); ++it) keys.push_back(it.key());
  return keys;
}

// Only an absent key gives the fallback, which is returned without a range check. A JSON null
// counts as present and fails in AsInt.
int JsonReader::OptionalInt(std::string_view key, int fallback, IntRange range) const {
  JsonReader field = Field(key);
  return field.IsPresent() ? field.AsInt(range) : fallback;
}

float JsonReader::OptionalFloat(std::string_view key, float fallback, NumberLimits range) const {
  JsonReader field = Field(key);
  return field.IsPresent() ? field.AsFloat(range) : fallback;
}

bool JsonReader::OptionalBool(std::string_view key, bool fallback) const {
  JsonReader field = Field(key);
  return field.IsPresent() ? field.AsBool() : fallback;
}

void JsonReader::ExpectOnlyFields(std::initializer_list<std::string_view> known) const {
  AsObject();
  for (auto it = value_->begin(); it != value_->end(); ++it) {
    bool isKnown = false;
    for (std::string_view name : known) isKnown = isKnown || name == it.key();
    if (isKnown) continue;
    std::string list;
    for (std::string_view name : known) {
      if (!list.empty()) list += ", ";
      list += name;
    }
    // The first unknown key in sorted order ends the check. Names are compared raw; only the
    // pointer is escaped.
    throw ContentError(*file_, pointer_ + "/" + JsonPointerToken(it.key()),
                       "unknown field, expected one of " + list);
  }
}

}  // namespace sv
