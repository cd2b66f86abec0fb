/*
 * Checks how JsonReader hands out typed values and how it words the ContentError for a wrong type,
 * range or field name. Each test parses a short literal as "f.json", reads from doc.Root() and
 * captures failures through ErrorOf.
 */
#include "engine/data/json_document.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

// Gives an empty string if the read succeeds, which no expected message matches.
std::string ErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

// Lookups take the raw key; only the printed pointer is escaped, "~" as "~0" and "/" as "~1".
TEST(JsonReader, PointersEscapeSlashAndTildeInKeys) {
  JsonDocument doc = JsonDocument::Parse("f.json", R"({"cards": {"a/b~c": {"level": "x"}}})");
  EXPECT_EQ(ErrorOf([&] {
              doc.Root().RequireObject("cards").RequireObject("a/b~c").RequireInt(
                  "level", IntRange::Between(1, 5));
            }),
            "f.json: /cards/a~1b~0c/level: expected a whole number from 1 to 5, found \"x\"");
}

// The JSON escape parses to a real line feed, which the message must print as the four characters
// \x0A.
TEST(JsonReader, AControlCharacterInAKeyKeepsTheMessageOnOneLine) {
  JsonDocument doc = JsonDocument::Parse("f.json", "{\"ga\\nin\": 1}");
  EXPECT_EQ(ErrorOf([&] { doc.Root().ExpectOnlyFields({"gain"}); }),
            "f.json: /ga\\x0Ain: unknown field, expected one of gain");
}

// A field that is present but wrong raises an error; the fallback never hides it.
TEST(JsonReader, OptionalFieldGivesFallbackOnlyWhenMissing) {
  JsonDocument doc = JsonDocument::Parse("f.json", R"({"given": 7, "wrong": -1})");
  JsonReader root = doc.Root();
  EXPECT_EQ(root.OptionalInt("absent", 3, IntRange::AtLeast(0)), 3);
  EXPECT_EQ(root.OptionalInt("given", 3, IntRange::AtLeast(0)), 7);
  EXPECT_EQ(ErrorOf([&] { root.OptionalInt("wrong", 3, IntRange::AtLeast(0)); }),
            "f.json: /wrong: expected a whole number >= 0, found -1");
  EXPECT_EQ(ErrorOf([&] { root.OptionalBool("given", true); }),
            "f.json: /given: expected true or false, found 7");
}

// 1e300 fits a double but not a float, and 2147483648 is one more than a 32-bit int holds.
TEST(JsonReader, NumbersMustBeFiniteAndInRange) {
  JsonDocument doc =
      JsonDocument::Parse("f.json", R"({"huge": 1e300, "whole": 2, "big": 2147483648})");
  JsonReader root = doc.Root();
  EXPECT_FLOAT_EQ(root.RequireFloat("whole", NumberLimits::Any()), 2.0f);
  EXPECT_EQ(ErrorOf([&] { root.RequireFloat("huge", NumberLimits::Any()); }),
            "f.json: /huge: expected a number, found 1e+300");
  EXPECT_EQ(ErrorOf([&] { root.RequireInt("big", IntRange::Any()); }),
            "f.json: /big: expected a whole number, found 2147483648");
}

// The quoted value alone would take 202 characters.
TEST(JsonReader, LongFoundValuesAreShortened) {
  std::string longText(200, 'x');
  JsonDocument doc = JsonDocument::Parse("f.json", "{\"n\": \"" + longText + "\"}");
  std::string message = ErrorOf([&] { doc.Root().RequireInt("n", IntRange::Any()); });
  EXPECT_LT(message.size(), 120u) << message;
  EXPECT_NE(message.find("..."), std::string::npos) << message;
}

// The root's pointer is empty, so the expectation directly follows the file name.
TEST(JsonReader, RootThatIsNotAnObjectIsReported) {
  JsonDocument doc = JsonDocument::Parse("f.json", "[1, 2]");
  EXPECT_EQ(ErrorOf([&] { doc.Root().Field("ships"); }), "f.json: expected an object, found [1,2]");
}

}  // namespace
}  // namespace sv
