#pragma once
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>

namespace sv {

// A field of a data file that does not hold what it must. `what` reads
// "<context> at <pointer>: expected <expected>, got <value>" or, for a field that
// has no meaning there, "<context> at <pointer>: unknown field".
class DataFieldError : public std::runtime_error {
 public:
  DataFieldError(const std::string& context, const std::string& pointer,
                 const std::string& expected, const std::string& got);
  static DataFieldError Unknown(const std::string& context, const std::string& pointer);

 private:
  explicit DataFieldError(const std::string& message) : std::runtime_error(message) {}
};

// Reads the fields of one JSON object, checking each against its type and range and
// naming its JSON pointer on failure. Finish() rejects fields nobody asked for, so a
// misspelt field is an error rather than silently ignored.
class JsonFieldReader {
 public:
  JsonFieldReader(const nlohmann::json& object, std::string pointer, std::string context);

  bool Has(const char* key) const { return object_.contains(key); }
  const std::string& Pointer() const { return pointer_; }
  std::string PointerTo(const char* key) const;
  const std::string& Context() const { return context_; }
  void SetContext(std::string context) { context_ = std::move(context); }

  float Number(const char* key, float fallback, float min, float max);
  float RequiredNumber(const char* key, float min, float max);
  // A cutoff or target frequency: 0 (off) or a value in [min, max].
  float OffOrNumber(const char* key, float min, float max);
  int Integer(const char* key, int fallback, int min, int max);
  bool Bool(const char* key, bool fallback);
  std::string String(const char* key);  // required, not empty
  std::string String(const char* key, const std::string& fallback);
  // A required array or object; its elements are read by the caller.
  const nlohmann::json& Array(const char* key, size_t minSize, size_t maxSize);
  const nlohmann::json& Object(const char* key);
  // Marks a field as read without reading it.
  const nlohmann::json* Take(const char* key);

  [[noreturn]] void Fail(const char* key, const std::string& expected) const;
  [[noreturn]] void FailAt(const std::string& pointer, const std::string& expected,
                           const nlohmann::json& got) const;
  void Finish() const;

 private:
  const nlohmann::json& Get(const char* key);
  const nlohmann::json& object_;
  std::string pointer_;
  std::string context_;
  std::set<std::string> read_;
};

// Escapes a key for use in a JSON pointer.
std::string JsonPointerToken(const std::string& key);
// A short printable form of a value for error messages.
std::string DescribeJson(const nlohmann::json& value);

}  // namespace sv
