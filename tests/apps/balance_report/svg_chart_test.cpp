/*
 * Checks the report's output side: SVG charts, the axis ticks and statistics behind them, and the
 * key figures stored as JSON. Charts come back as strings, so the tests search them for fragments.
 * The numeric helpers are compared with values worked out by hand.
 */
#include "apps/balance_report/svg_chart.h"

#include <gtest/gtest.h>

#include "apps/balance_report/balance_report.h"
#include "apps/balance_report/stats.h"

namespace sv::balance {
namespace {

TEST(SvgChart, TextFromTheDataIsEscaped) {
  std::string svg =
      SvgChart::Bars({{"<b>&\"x\"", {3}}, {"ok", {1}}}, {}, {"T<itle>", "x & y", "y"});
  EXPECT_EQ(svg.find("<b>"), std::string::npos);
  EXPECT_NE(svg.find("&lt;b&gt;&amp;&quot;x&quot;"), std::string::npos);
  EXPECT_NE(svg.find("T&lt;itle&gt;"), std::string::npos);
  // XML 1.0 cannot carry this control character even when escaped, so a space takes its place.
  EXPECT_EQ(XmlEscape(std::string("a\x01z")), "a z");
}

TEST(SvgChart, EmptyDataSaysSoInsteadOfDrawing) {
  // A box plot group without values counts as no data, just like an empty list.
  for (const std::string& svg :
       {SvgChart::Histogram({}, 10, {"h", "", ""}), SvgChart::Bars({}, {}, {"b", "", ""}),
        SvgChart::BoxPlot({{"g", {}}}, {"p", "", ""})}) {
    EXPECT_NE(svg.find("no data"), std::string::npos);
    EXPECT_EQ(svg.find("<rect x="), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
  }
}

TEST(SvgChart, NiceTicksCoverTheRangeInRoundSteps) {
  struct Case {
    double low, high;
    std::vector<double> ticks;
  };
  // A step of 20 widens 17.4..96.9 to 0..100. A range of zero width is stretched by 1, so 5..5
  // still gets an axis.
  const Case cases[] = {{0, 367, {0, 100, 200, 300, 400}},
                        {0, 4, {0, 1, 2, 3, 4}},
                        {17.4, 96.9, {0, 20, 40, 60, 80, 100}},
                        {5, 5, {5, 5.2, 5.4, 5.6, 5.8, 6}}};
  for (const Case& c : cases) EXPECT_EQ(NiceTicks(c.low, c.high, 5), c.ticks) << c.high;
  EXPECT_EQ(TickText(12500), "12.5k");
  EXPECT_EQ(TickText(2.50), "2.5");
}

TEST(Stats, QuartilesInterpolateBetweenNeighbours) {
  Summary s = Summarise({4, 1, 3, 2});
  EXPECT_DOUBLE_EQ(s.min, 1);
  // Position 0.25 x 3 = 0.75 in the sorted values 1, 2, 3, 4 lies between 1 and 2.
  EXPECT_DOUBLE_EQ(s.q1, 1.75);
  EXPECT_DOUBLE_EQ(s.median, 2.5);
  EXPECT_DOUBLE_EQ(s.q3, 3.25);
  EXPECT_DOUBLE_EQ(s.mean, 2.5);
  EXPECT_EQ(Summarise({}).count, 0);
}

TEST(KeyFigures, RoundTripAndUnreachedFiguresStayEmpty) {
  std::string json = KeyFiguresJson({{"a", "A", 1.5}, {"never", "N", std::nullopt}});
  std::string error;
  auto figures = ParseKeyFigures(json, error);
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(figures.size(), 1u);
  EXPECT_DOUBLE_EQ(figures["a"], 1.5);
  ParseKeyFigures("[garbage", error);
  EXPECT_EQ(error, "not a JSON object");
}

}  // namespace
}  // namespace sv::balance
