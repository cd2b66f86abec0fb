/*
 * Checks how an SVG's pixel size is read from its opening tag alone, without a complete document.
 * Two tables drive the tests: one pairs headers with the width and height they must give, the
 * other pairs broken headers with a fragment of the expected error. Both pass their text to
 * ParseSvgSize and look at the ok flag before anything else in the result. A last test goes
 * through ReadSvgSize, the entry that takes a path, to cover a file that cannot be opened.
 */
#include "engine/render/svg_header.h"

#include <gtest/gtest.h>

#include <string>

#include "support/log_capture.h"

namespace sv {
namespace {

struct SizeCase {
  // Becomes the last part of the test's name, where googletest accepts only letters, digits and
  // underscores and wants no duplicates within the suite.
  const char* name;
  const char* text;
  float w, h;
};

class SvgSizeFromHeader : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SvgSizeFromHeader, ReadsTheDeclaredSize) {
  const SizeCase& c = GetParam();
  SvgSize s = ParseSvgSize(c.text);
  // Stops here on a refused header and prints the parser's reason, since a size compared after a
  // failure would tell nothing.
  ASSERT_TRUE(s.ok) << s.error;
  // The tolerance leaves room for unit conversion in floats, as with 25.4mm, which has to come out
  // as 96.
  EXPECT_NEAR(s.pixels.x, c.w, 1e-3f);
  EXPECT_NEAR(s.pixels.y, c.h, 1e-3f);
}

// Absolute units count 96 pixels to the inch: 72pt is one inch and so 96, and 36pt is 48. With one
// side given, the viewBox supplies the ratio: width 200 with a 100 x 50 box gives height 200 * 50
// / 100 = 100. Percentages have nothing to refer to, so the box's own size is used.
INSTANTIATE_TEST_SUITE_P(
    Headers, SvgSizeFromHeader,
    ::testing::Values(
        SizeCase{
            "plain",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="150" height="92" viewBox="0 0 150 92">)",
            150, 92},
        SizeCase{"px_units", R"(<svg width="64px" height="32px">)", 64, 32},
        SizeCase{"single_quotes_and_spaces", "<svg  width = '10.5'\n\theight='7' >", 10.5f, 7},
        SizeCase{"viewbox_only", R"(<svg viewBox="0 0 50 25"/>)", 50, 25},
        SizeCase{"viewbox_commas", R"(<svg viewBox="-10,-10, 40,20">)", 40, 20},
        SizeCase{"percent_falls_back_to_viewbox",
                 R"(<svg width="100%" height="100%" viewBox="0 0 30 60">)", 30, 60},
        SizeCase{"width_only_keeps_aspect", R"(<svg width="200" viewBox="0 0 100 50">)", 200, 100},
        SizeCase{"height_only_keeps_aspect", R"(<svg height="30" viewBox="0 0 100 50">)", 60, 30},
        SizeCase{"points", R"(<svg width="72pt" height="36pt">)", 96, 48},
        SizeCase{"inches_and_mm", R"(<svg width="1in" height="25.4mm">)", 96, 96},
        SizeCase{
            "prolog_comment_doctype",
            "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- art -->\n"
            "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"x.dtd\" [ <!ENTITY a \"b\"> ]>\n"
            "<svg width=\"8\" height=\"4\">",
            8, 4},
        SizeCase{"namespace_prefix",
                 R"(<svg:svg xmlns:svg="http://www.w3.org/2000/svg" width="5" height="6">)", 5, 6},
        SizeCase{"other_attributes_first", R"(<svg id="x" data-w="999" width="12" height="13">)",
                 12, 13}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

struct FaultCase {
  const char* name;
  const char* text;
  // Kept to a fragment so that the rest of the message can be reworded without breaking the table.
  const char* mentions;  // part of the error text
};

class SvgSizeFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SvgSizeFault, SaysWhatIsWrong) {
  const FaultCase& c = GetParam();
  SvgSize s = ParseSvgSize(c.text);
  EXPECT_FALSE(s.ok);
  EXPECT_NE(s.error.find(c.mentions), std::string::npos) << s.error;
}

// In "unclosed_value" the quote opened before 10 swallows the closing bracket, so the tag has no
// end. In "unclosed_comment" the svg tag is still inside the comment and does not count as a root.
INSTANTIATE_TEST_SUITE_P(
    Headers, SvgSizeFault,
    ::testing::Values(
        FaultCase{"empty", "", "no root element"},
        FaultCase{"not_svg", R"(<html width="10" height="10">)", "<html>"},
        FaultCase{"text_first", "hello <svg width='1' height='1'>", "text before"},
        FaultCase{"word_width", R"(<svg width="wide" height="10">)", "width=\"wide\""},
        FaultCase{"em_units", R"(<svg width="3em" height="10">)", "not a length"},
        FaultCase{"zero_height", R"(<svg width="10" height="0">)", "not positive"},
        FaultCase{"negative_width", R"(<svg width="-4" height="4">)", "not positive"},
        FaultCase{"no_size_at_all", R"(<svg xmlns="http://www.w3.org/2000/svg">)", "neither"},
        FaultCase{"bad_viewbox", R"(<svg viewBox="0 0 10">)", "viewBox"},
        FaultCase{"flat_viewbox", R"(<svg viewBox="0 0 10 0">)", "viewBox"},
        FaultCase{"unclosed_tag", R"(<svg width="10" height="10")", "not closed"},
        FaultCase{"unclosed_value", R"(<svg width="10 height=10>)", "not closed"},
        FaultCase{"unquoted", R"(<svg width=10 height=10>)", "not quoted"},
        FaultCase{"unclosed_comment", "<!-- <svg width='1' height='1'>", "no root element"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(SvgSizeFile, MissingFileIsAnError) {
  SvgSize s = ReadSvgSize(testing::TestDataPath("sprites/no_such_sprite.svg"));
  EXPECT_FALSE(s.ok);
  EXPECT_NE(s.error.find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace sv
