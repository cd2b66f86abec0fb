#pragma once
#include <optional>
#include <string>
#include <vector>

namespace sv::balance {

// One bar of a bar chart; a stacked bar has several parts.
struct Bar {
  std::string label;
  std::vector<double> parts;  // one per series, drawn bottom to top
};

// A labelled group of values for a box plot.
struct BoxGroup {
  std::string label;
  std::vector<double> values;
};

struct ChartText {
  std::string title;
  std::string xLabel;
  std::string yLabel;
};

// A range of values shaded across the plot behind the bars: where a goal wants them.
struct GoalBand {
  double low = 0;
  double high = 0;
  std::string label;
};

// Draws the report's charts as standalone SVG documents: a title, axes with round ticks and
// light grid lines, labels on both axes. Sizes are in pixels of a 760 x 450 page.
class SvgChart {
 public:
  // Values counted into `bins` equal ranges from the smallest to the largest; the median is
  // marked by a dashed line and the quartiles by a shaded band.
  static std::string Histogram(const std::vector<double>& values, int bins, const ChartText& text);
  // Bars side by side; `series` names the parts of stacked bars (a legend shows when more than
  // one). Labels are rotated when they would not fit under their bars.
  static std::string Bars(const std::vector<Bar>& bars, const std::vector<std::string>& series,
                          const ChartText& text, const std::optional<GoalBand>& band = {});
  // Box and whiskers (quartiles, median, 5th and 95th percentile) per group.
  static std::string BoxPlot(const std::vector<BoxGroup>& groups, const ChartText& text);
};

// Round tick values from `low` to at least `high`, about `count` of them.
std::vector<double> NiceTicks(double low, double high, int count);
// The text of a tick: no trailing zeros, thousands as "k".
std::string TickText(double v);
// Text made safe inside an XML element or attribute.
std::string XmlEscape(const std::string& text);

}  // namespace sv::balance
