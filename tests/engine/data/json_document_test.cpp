/*
 * Checks that JSON text and files on disk either load or fail with a ContentError whose message
 * names the file, the place and what was expected. ErrorOf turns the throw into a string, so most
 * tests compare the entire message. The table of bad texts goes straight to JsonDocument::Parse,
 * while the DataFileKind tests put real files, folders and pipes in front of ReadDataFile or
 * JsonDocument::ReadFile. Those two take the path to open and, separately, the name that appears
 * in the message.
 */
#include "engine/data/json_document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "engine/data/data_file.h"
#include "engine/data/json_syntax_check.h"
#include "support/temp_dir.h"

namespace sv {
namespace {

// Returns an empty string when nothing is thrown, so a missing error fails the comparison with the
// expected text. Only ContentError is caught; another exception type escapes and GoogleTest
// reports it as a failure.
std::string ErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

// The depth counts the arrays alone and the enclosing object adds one level: Nested(63) is 64
// levels deep, Nested(64) is 65.
std::string Nested(std::size_t depth) {
  return "{\"a\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// Text the JSON library parses (or would throw on) that a data file must not be.
struct TextCase {
  // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  std::string text;
  std::string message;  // the whole line
};

class JsonDocumentText : public ::testing::TestWithParam<TextCase> {};

TEST_P(JsonDocumentText, IsOneLineNamingFilePointerAndExpectation) {
  const std::string message = ErrorOf([&] { JsonDocument::Parse("f.json", GetParam().text); });
  EXPECT_EQ(message, GetParam().message);
}

// Columns count from 1 and offsets from 0. In the malformed list the stray bracket is byte 12,
// hence column 13, and the pointer ends in /2 because elements 0 and 1 were already read.
INSTANTIATE_TEST_SUITE_P(
    Faults, JsonDocumentText,
    ::testing::Values(
        TextCase{"number_beyond_a_double", R"({"list": [1, {"v": 1e400}]})",
                 "f.json: /list/1/v: expected a number a double can hold (at most about 1.8e308), "
                 "found 1e400"},
        TextCase{"negative_number_beyond_a_double", R"([-2e308])",
                 "f.json: /0: expected a number a double can hold (at most about 1.8e308), found "
                 "-2e308"},
        TextCase{"whole_number_beyond_a_double", "{\"n\": 1" + std::string(400, '0') + "}",
                 "f.json: /n: expected a number a double can hold (at most about 1.8e308), found "
                 "1" +
                     std::string(400, '0')},
        TextCase{"nesting_deeper_than_the_limit", Nested(kMaxJsonDepth),
                 "f.json: /a" +
                     [] {
                       // The first array sits at /a and each further one adds "/0", so the 64th
                       // array, the first beyond the limit, has 63 of them.
                       std::string p;
                       for (std::size_t i = 1; i < kMaxJsonDepth; ++i) p += "/0";
                       return p;
                     }() +
                     ": expected at most 64 levels of nesting, found more"},
        TextCase{"key_given_twice", R"({"camera": {"size": 5, "zoom": 1, "size": 6}})",
                 "f.json: /camera/size: expected each key once in its object, found \"size\" "
                 "again"},
        TextCase{"key_with_a_line_break_given_twice", "{\"a\\nb\": 1, \"a\\nb\": 2}",
                 "f.json: /a\\x0Ab: expected each key once in its object, found \"a\\x0Ab\" "
                 "again"},
        TextCase{"malformed_inside_a_list", "{\"a\": [1, 2,]}",
                 "f.json: /a/2: malformed JSON at line 1, column 13 (offset 12): syntax error "
                 "while parsing value - unexpected ']'; expected '[', '{', or a literal"},
        TextCase{"text_after_the_document", "{} {}",
                 "f.json: malformed JSON at line 1, column 4 (offset 3): syntax error while "
                 "parsing value - unexpected '{'; expected end of input"},
        TextCase{"empty_file", "",
                 "f.json: malformed JSON at line 1, column 1 (offset 0): syntax error while "
                 "parsing value - unexpected end of input; expected '[', '{', or a literal"},
        TextCase{"bad_utf8", "{\"a\": \"\xff\"}",
                 "f.json: /a: malformed JSON at line 1, column 8 (offset 7): syntax error while "
                 "parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"<FF>'"}),
    [](const auto& info) { return std::string(info.param.name); });

// 63 arrays plus the object make exactly 64 levels, the deepest nesting accepted.
TEST(JsonDocument, NestingJustWithinTheLimitParses) {
  const JsonDocument doc = JsonDocument::Parse("f.json", Nested(kMaxJsonDepth - 1));
  EXPECT_TRUE(doc.Root().Field("a").IsArray());
}

// Seventy thousand levels used to parse, and then overflowed the stack when the message that
// quoted the value was written.
TEST(JsonDocument, VeryDeepNestingIsAnErrorNotACrash) {
  const std::string message = ErrorOf([] { JsonDocument::Parse("f.json", Nested(70000)); });
  EXPECT_NE(message.find("expected at most 64 levels of nesting"), std::string::npos);
  EXPECT_EQ(message.find('\n'), std::string::npos);
}

TEST(JsonDocument, QuotedValuesAreCutBetweenCharacters) {
  // "é" is two bytes; 47 of them put a cut at 48 bytes inside one.
  std::string text = "{\"n\": \"";
  // With its quotes the value takes 96 bytes. The opening quote shifts each character to an odd
  // offset, so 48 bytes would hold the quote, 23 characters and half of the next.
  for (int i = 0; i < 47; ++i) text += "\xc3\xa9";
  text += "\"}";
  const JsonDocument doc = JsonDocument::Parse("f.json", text);
  const std::string found = doc.Root().Field("n").FoundText();
  // Stops the test before size() - 3 can wrap around on a shorter string.
  ASSERT_GE(found.size(), 4u);
  const std::string kept = found.substr(0, found.size() - 3);
  EXPECT_EQ(found.substr(found.size() - 3), "...");
  // One byte of quote plus two per character is odd, so an even length would mean a split
  // character.
  EXPECT_EQ(kept.size() % 2, 1u) << "the opening quote and whole two-byte characters";
}

// What lies at the path: everything that is not a regular file is refused, none of them waits.
class DataFileKind : public ::testing::Test {
 protected:
  // GoogleTest constructs the fixture anew for each test, so no two tests share this object.
  testing::TempDir dir_;
};

TEST_F(DataFileKind, AFolderIsRefused) {
  EXPECT_EQ(ErrorOf([&] { ReadDataFile(dir_.Path(), "data/sounds.json"); }),
            "data/sounds.json: expected a regular file, found a folder");
}

// A plain blocking open for reading would wait here for a writer, so a regression shows up as a
// hang and not as a failed comparison.
TEST_F(DataFileKind, AFifoIsRefusedWithoutWaitingForAWriter) {
  const std::string fifo = dir_.File("music.json");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ErrorOf([&] { ReadDataFile(fifo, "data/music.json"); }),
            "data/music.json: expected a regular file, found a FIFO");
}

// /dev/zero never reaches an end, so it has to be refused by its kind before an attempt to read it
// whole.
TEST_F(DataFileKind, ADeviceIsRefused) {
  EXPECT_EQ(ErrorOf([] { ReadDataFile("/dev/zero", "data/ships.json"); }),
            "data/ships.json: expected a regular file, found a device");
}

TEST_F(DataFileKind, AFileBeyondTheSizeLimitIsRefused) {
  const std::string big = dir_.File("big.json");
  // One byte over the limit: 4 * 1024 * 1024 + 1 = 4194305. The temporary stream is destroyed at
  // the end of the statement, which flushes and closes the file before it is read.
  std::ofstream(big) << std::string(kMaxDataFileBytes + 1, ' ');
  EXPECT_EQ(ErrorOf([&] { ReadDataFile(big, "data/big.json"); }),
            "data/big.json: expected a data file of at most 4 MB, found 4194305 bytes");
}

TEST_F(DataFileKind, AMissingFileSaysWhy) {
  EXPECT_EQ(ErrorOf([&] { JsonDocument::ReadFile(dir_.File("none.json"), "data/none.json"); }),
            "data/none.json: cannot be read: No such file or directory");
}

TEST_F(DataFileKind, ARegularFileIsReadWhole) {
  const std::string file = dir_.File("ok.json");
  std::ofstream(file) << R"({"ok": true})";
  EXPECT_TRUE(JsonDocument::ReadFile(file, "data/ok.json").Root().RequireBool("ok"));
}

}  // namespace
}  // namespace sv
