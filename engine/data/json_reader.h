#pragma once
#include <climits>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/vec2.h"
#include "engine/data/content_error.h"
#include "engine/data/enum_name.h"

namespace sv {

// The whole numbers a field accepts, both ends included.
struct IntRange {
  int min = INT_MIN;
  int max = INT_MAX;

  static constexpr IntRange Any() { return {}; }
  static constexpr IntRange AtLeast(int lo) { return {lo, INT_MAX}; }
  static constexpr IntRange Between(int lo, int hi) { return {lo, hi}; }
  bool Contains(long long v) const { return v >= min && v <= max; }
  // "a whole number >= 0", "a whole number from 1 to 30", ...
  std::string Describe() const;
};

// The numbers a field accepts. Every accepted number is finite.
struct NumberLimits {
  float min = 0;
  float max = 0;
  bool hasMin = false;
  bool hasMax = false;
  bool minExclusive = false;

  static constexpr NumberLimits Any() { return {}; }
  static constexpr NumberLimits Positive() { return {0, 0, true, false, true}; }
  static constexpr NumberLimits AtLeast(float lo) { return {lo, 0, true, false, false}; }
  static constexpr NumberLimits Between(float lo, float hi) { return {lo, hi, true, true, false}; }
  bool Contains(double v) const;
  // "a number", "a number > 0", "a number from 0 to 1", ...
  std::string Describe() const;
};

// A read-only view of one value of a data file: which file, where in it (a JSON pointer) and the
// value itself, which may be missing. Every Require/As call either returns a checked value or
// throws a ContentError naming the file, the pointer and what was expected. Optional reads exist
// only for fields whose default is a deliberate design choice; the caller passes that default.
// A reader borrows from its JsonDocument (engine/data/json_document.h), which must outlive it.
class JsonReader {
 public:
  JsonReader(const std::string& file, std::string pointer, const nlohmann::json* value)
      : file_(&file), pointer_(std::move(pointer)), value_(value) {}

  const std::string& File() const { return *file_; }
  const std::string& Pointer() const { return pointer_; }
  bool IsPresent() const { return value_ != nullptr; }
  bool IsArray() const { return value_ && value_->is_array(); }

  // This value as a checked type.
  int AsInt(IntRange range) const;
  float AsFloat(NumberLimits range) const;
  bool AsBool() const;
  // A non-empty string unless `allowEmpty`.
  std::string AsString(bool allowEmpty = false) const;
  // A pair [x, y] whose components both lie in `range`.
  Vec2 AsVec2(NumberLimits range = NumberLimits::Any()) const;
  // The elements of an array of at least `minSize` entries, each with its own pointer.
  std::vector<JsonReader> AsArray(std::size_t minSize = 0) const;
  // Checks that this is an object; returns this reader for chaining.
  const JsonReader& AsObject() const;
  template <class E, std::size_t N>
  E AsEnum(std::span<const EnumName<E>, N> names) const;

  // A field of this object (which may be missing: the typed reads report that).
  JsonReader Field(std::string_view key) const;
  // The keys of this object (in sorted order).
  std::vector<std::string> Keys() const;

  int RequireInt(std::string_view key, IntRange range) const { return Field(key).AsInt(range); }
  float RequireFloat(std::string_view key, NumberLimits range) const {
    return Field(key).AsFloat(range);
  }
  bool RequireBool(std::string_view key) const { return Field(key).AsBool(); }
  std::string RequireString(std::string_view key, bool allowEmpty = false) const {
    return Field(key).AsString(allowEmpty);
  }
  Vec2 RequireVec2(std::string_view key, NumberLimits range = NumberLimits::Any()) const {
    return Field(key).AsVec2(range);
  }
  std::vector<JsonReader> RequireArray(std::string_view key, std::size_t minSize = 0) const {
    return Field(key).AsArray(minSize);
  }
  JsonReader RequireObject(std::string_view key) const {
    JsonReader child = Field(key);
    child.AsObject();
    return child;
  }
  template <class E, std::size_t N>
  E RequireEnum(std::string_view key, std::span<const EnumName<E>, N> names) const {
    return Field(key).AsEnum(names);
  }

  // A missing field gives `fallback`; a present one must be valid.
  int OptionalInt(std::string_view key, int fallback, IntRange range) const;
  float OptionalFloat(std::string_view key, float fallback, NumberLimits range) const;
  bool OptionalBool(std::string_view key, bool fallback) const;

  // Rejects any field of this object not named in `known`, so a misspelt field name is reported
  // instead of being ignored.
  void ExpectOnlyFields(std::initializer_list<std::string_view> known) const;

  // Reports this value as not being `expected`.
  [[noreturn]] void FailExpected(std::string_view expected) const;
  // Reports a problem with this value in free words (for invariants across fields).
  [[noreturn]] void Fail(std::string detail) const;

  // The value as short JSON text for messages; empty when missing.
  std::string FoundText() const;

 private:
  void RequirePresent(std::string_view expected) const;
  [[noreturn]] void FailEnum(std::string_view names) const;

  const std::string* file_;
  std::string pointer_;
  const nlohmann::json* value_;
};

template <class E, std::size_t N>
E JsonReader::AsEnum(std::span<const EnumName<E>, N> names) const {
  if (value_ && value_->is_string()) {
    const auto& text = value_->template get_ref<const std::string&>();
    for (const auto& entry : names) {
      if (entry.name == text) return entry.value;
    }
  }
  std::string list;
  for (const auto& entry : names) {
    if (!list.empty()) list += ", ";
    list += entry.name;
  }
  FailEnum(list);
}

}  // namespace sv
