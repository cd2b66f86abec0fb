/*
 * Reads typed, range-checked values out of one JSON object and throws DataFieldError, which names
 * the place by JSON pointer, at the first value that does not fit. The getters note their key in
 * read_ by way of Take, and Finish rejects keys that were never asked for, so it belongs after all
 * the reads.
 */
#include "engine/audio/json_field_reader.h"

#include <cmath>
#include <sstream>

namespace sv {
namespace {

std::string FormatNumber(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// With context "a.json" and an empty pointer this gives "a.json at /"; with no context, "at /".
std::string Where(const std::string& context, const std::string& pointer) {
  return context + (context.empty() ? "" : " ") + "at " + (pointer.empty() ? "/" : pointer);
}

std::string RangeText(float min, float max) {
  return "a number from " + FormatNumber(min) + " to " + FormatNumber(max);
}

}  // namespace

DataFieldError::DataFieldError(const std::string& context, const std::string& pointer,
                               const std::string& expected, const std::string& got)
    : std::runtime_error(Where(context, pointer) + ": expected " + expected + ", got " + got) {}

DataFieldError DataFieldError::Unknown(const std::string& context, const std::string& pointer) {
  return DataFieldError(Where(context, pointer) + ": unknown field");
}

// Escapes a key as JSON Pointer requires, so that a slash inside it does not look like another
// level: "a/b~c" becomes "a~1b~0c".
std::string JsonPointerToken(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string DescribeJson(const nlohmann::json& value) {
  std::string text = value.dump();
  // Cut to 57 characters plus the dots, 60 in all, so a big list does not swamp the message.
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

JsonFieldReader::JsonFieldReader(const nlohmann::json& object, std::string pointer,
                                 std::string context)
    : object_(object), pointer_(std::move(pointer)), context_(std::move(context)) {
  // On a list or number, find just returns end, so without this check optional fields would
  // quietly take their fallbacks.
  if (!object_.is_object()) {
    throw DataFieldError(context_, pointer_, "an object", DescribeJson(object_));
  }
}

std::string JsonFieldReader::PointerTo(const char* key) const {
  return pointer_ + "/" + JsonPointerToken(key);
}

// Always throws, so callers go on to use the value after it without another check. It looks the
// key up itself and so also serves for a missing one.
void JsonFieldReader::Fail(const char* key, const std::string& expected) const {
  const auto it = object_.find(key);
  throw DataFieldError(context_, PointerTo(key), expected,
                       it == object_.end() ? "nothing" : DescribeJson(*it));
}

// For values deeper than a direct field, such as a list entry. The pointer is used as given,
// without pointer_ in front.
void JsonFieldReader::FailAt(const std::string& pointer, const std::string& expected,
                             const nlohmann::json& got) const {
  throw DataFieldError(context_, pointer, expected, DescribeJson(got));
}

// Notes the key as read even when it is absent or its value is refused later. A field holding JSON
// null gives a non-null pointer, which the typed getters then reject.
const nlohmann::json* JsonFieldReader::Take(const char* key) {
  read_.insert(key);
  const auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

const nlohmann::json& JsonFieldReader::Get(const char* key) {
  const nlohmann::json* value = Take(key);
  if (!value) throw DataFieldError(context_, PointerTo(key), "a value", "nothing");
  return *value;
}

float JsonFieldReader::Number(const char* key, float fallback, float min, float max) {
  if (!Has(key)) {
    Take(key);
    // Not range-checked, so a fallback may lie outside min to max.
    return fallback;
  }
  return RequiredNumber(key, min, max);
}

float JsonFieldReader::RequiredNumber(const char* key, float min, float max) {
  if (!Has(key)) Fail(key, RangeText(min, max));
  const nlohmann::json& value = Get(key);
  if (!value.is_number()) Fail(key, RangeText(min, max));
  // Compared as a double, before narrowing: with a maximum of 1, 1.00000001 is refused, though as
  // a float it would round to 1.
  const double number = value.get<double>();
  if (!std::isfinite(number) || number < min || number > max) Fail(key, RangeText(min, max));
  return static_cast<float>(number);
}

float JsonFieldReader::OffOrNumber(const char* key, float min, float max) {
  const nlohmann::json* value = Take(key);
  if (!value) return 0.0f;
  const std::string expected = "0 (off) or " + RangeText(min, max);
  if (!value->is_number()) Fail(key, expected);
  const double number = value->get<double>();
  // Zero is let through before the range test: with a range of 20 to 200, 0 means off while 10
  // fails.
  if (number == 0.0) return 0.0f;
  if (!std::isfinite(number) || number < min || number > max) Fail(key, expected);
  return static_cast<float>(number);
}

int JsonFieldReader::Integer(const char* key, int fallback, int min, int max) {
  const nlohmann::json* value = Take(key);
  if (!value) return fallback;
  const std::string expected =
      "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  // Goes by how the number is written: 3.0 is stored as a float and refused.
  if (!value->is_number_integer()) Fail(key, expected);
  const long long number = value->get<long long>();
  // Checked while still a long long, so 3000000000 is refused instead of being squeezed into an
  // int.
  if (number < min || number > max) Fail(key, expected);
  return static_cast<int>(number);
}

bool JsonFieldReader::Bool(const char* key, bool fallback) {
  const nlohmann::json* value = Take(key);
  if (!value) return fallback;
  if (!value->is_boolean()) Fail(key, "true or false");
  return value->get<bool>();
}

std::string JsonFieldReader::String(const char* key) {
  const nlohmann::json* value = Take(key);
  if (!value || !value->is_string() || value->get<std::string>().empty()) {
    Fail(key, "a text that is not empty");
  }
  return value->get<std::string>();
}

std::string JsonFieldReader::String(const char* key, const std::string& fallback) {
  if (!Has(key)) {
    Take(key);
    return fallback;
  }
  return String(key);
}

// Both size limits are inclusive. The entries themselves are not looked at; that is left to the
// caller.
const nlohmann::json& JsonFieldReader::Array(const char* key, size_t minSize, size_t maxSize) {
  const nlohmann::json* value = Take(key);
  if (!value || !value->is_array() || value->size() < minSize || value->size() > maxSize) {
    Fail(key,
         "a list of " + std::to_string(minSize) + " to " + std::to_string(maxSize) + " entries");
  }
  return *value;
}

const nlohmann::json& JsonFieldReader::Object(const char* key) {
  const nlohmann::json* value = Take(key);
  if (!value || !value->is_object()) Fail(key, "an object");
  return *value;
}

// Catches a misspelt optional field, say "volum" for "volume", which would otherwise pass unseen
// with the fallback in use. Keys inside nested objects are not covered.
void JsonFieldReader::Finish() const {
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    if (!read_.count(it.key())) {
      throw DataFieldError::Unknown(context_, pointer_ + "/" + JsonPointerToken(it.key()));
    }
  }
}

}  // namespace sv
