/*
 * Builds each chart as SVG text in a Page, which gathers the elements in one string stream. A
 * chart function first picks its scales from NiceTicks, so the plot's edges fall on ticks, then
 * adds shapes from back to front, because SVG paints later elements over earlier ones. Finish
 * comes last: it writes the x-axis title and closes the document. Input without anything to draw
 * still yields a complete page that says "no data".
 */
#include "apps/balance_report/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "apps/balance_report/stats.h"

namespace sv::balance {

namespace {
constexpr double kWidth = 760;
constexpr double kHeight = 450;
constexpr double kLeft = 78;
constexpr double kRight = 24;
constexpr double kTop = 66;
constexpr double kBottom = 112;
// The plot is 658 x 272 pixels; its left edge is at x 78 and its foot at y 338.
constexpr double kPlotW = kWidth - kLeft - kRight;
constexpr double kPlotH = kHeight - kTop - kBottom;
constexpr const char* kPalette[] = {"#4c78a8", "#f58518", "#54a24b", "#e45756",
                                    "#72b7b2", "#b279a2", "#eeca3b", "#9d755d"};
constexpr const char* kInk = "#333333";
constexpr const char* kGrid = "#e4e4e4";

// One decimal, a tenth of a pixel, is enough for coordinates and keeps the file small.
std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

// A value range mapped onto the plot's height, bottom up.
struct Scale {
  double low = 0;
  double high = 1;
  // SVG's y grows downwards, so the value is subtracted from the foot: low lands on y 338 and high
  // on y 66. Both mappings divide by high - low, so the two must differ.
  double Y(double v) const { return kTop + kPlotH - (v - low) / (high - low) * kPlotH; }
  double X(double v) const { return kLeft + (v - low) / (high - low) * kPlotW; }
};

class Page {
 public:
  // The x-axis title is kept for Finish, since its height depends on whether the labels get
  // turned, which is not known yet.
  explicit Page(const ChartText& text) : xLabel_(text.xLabel) {
    out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\""
         << kHeight << "\" viewBox=\"0 0 " << kWidth << ' ' << kHeight
         << "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\">\n"
         << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    Text(kWidth / 2, 30, text.title, "middle", 18, "bold");
    out_ << "<text transform=\"translate(20," << Num(kTop + kPlotH / 2)
         << ") rotate(-90)\" text-anchor=\"middle\" font-size=\"13\" fill=\"" << kInk << "\">"
         << XmlEscape(text.yLabel) << "</text>\n";
  }

  void Text(double x, double y, const std::string& text, const char* anchor, int size,
            const char* weight, const char* fill = kInk) {
    out_ << "<text x=\"" << Num(x) << "\" y=\"" << Num(y) << "\" text-anchor=\"" << anchor
         << "\" font-size=\"" << size << "\" font-weight=\"" << weight << "\" fill=\"" << fill
         << "\">" << XmlEscape(text) << "</text>\n";
  }

  // A negative width or height is an error in SVG, so it is drawn as 0. The fill and extra
  // attributes go out unescaped and must already be valid markup.
  void Rect(double x, double y, double w, double h, const std::string& fill,
            const char* extra = "") {
    out_ << "<rect x=\"" << Num(x) << "\" y=\"" << Num(y) << "\" width=\"" << Num(std::max(w, 0.0))
         << "\" height=\"" << Num(std::max(h, 0.0)) << "\" fill=\"" << fill << "\" " << extra
         << "/>\n";
  }

  void Line(double x1, double y1, double x2, double y2, const char* stroke, double width,
            const char* extra = "") {
    out_ << "<line x1=\"" << Num(x1) << "\" y1=\"" << Num(y1) << "\" x2=\"" << Num(x2) << "\" y2=\""
         << Num(y2) << "\" stroke=\"" << stroke << "\" stroke-width=\"" << width << "\" " << extra
         << "/>\n";
  }

  // Grid lines and tick labels up the left side.
  void ValueAxis(const Scale& scale, const std::vector<double>& ticks) {
    for (double t : ticks) {
      double y = scale.Y(t);
      Line(kLeft, y, kLeft + kPlotW, y, kGrid, 1);
      // The baseline sits 4 pixels below the grid line so that the digits are centred on it.
      Text(kLeft - 8, y + 4, TickText(t), "end", 12, "normal");
    }
    Line(kLeft, kTop, kLeft, kTop + kPlotH, kInk, 1);
    Line(kLeft, kTop + kPlotH, kLeft + kPlotW, kTop + kPlotH, kInk, 1);
  }

  // A line of small text between the title and the plot.
  void Caption(const std::string& text, const char* fill = kInk) {
    Text(kWidth / 2, 50, text, "middle", 12, "normal", fill);
  }

  void NoData() { Text(kLeft + kPlotW / 2, kTop + kPlotH / 2, "no data", "middle", 16, "normal"); }

  // Turned category labels push the axis title down to the page's foot.
  void LabelsTurned() { labelsTurned_ = true; }

  // Call once, after all drawing, as nothing may follow the closing tag. The axis title stands at
  // y 440 under turned labels and at y 384 otherwise.
  std::string Finish() {
    Text(kLeft + kPlotW / 2, labelsTurned_ ? kHeight - 10 : kTop + kPlotH + 46, xLabel_, "middle",
         13, "normal");
    out_ << "</svg>\n";
    return out_.str();
  }

  // Text written through here skips the escaping that Text does, so the caller must apply
  // XmlEscape.
  std::ostringstream& raw() { return out_; }

 private:
  std::ostringstream out_;
  std::string xLabel_;
  bool labelsTurned_ = false;
};

Scale ValueScale(double low, double high, std::vector<double>& ticks) {
  // Written as a negation so that a NaN high also takes this branch. A flat range, such as bars
  // that are all 0, gets a height of 1.
  if (!(high > low)) high = low + 1;
  ticks = NiceTicks(low, high, 5);
  return Scale{ticks.front(), ticks.back()};
}

// Category labels under evenly spaced slots, turned when they would crowd each other.
void CategoryLabels(Page& page, const std::vector<std::string>& labels) {
  // The minimum of 1 avoids dividing by zero when there are no labels.
  double slot = kPlotW / static_cast<double>(std::max<size_t>(labels.size(), 1));
  size_t longest = 0;
  for (const std::string& l : labels) longest = std::max(longest, l.size());
  // Estimates 7.5 pixels per byte, so non-ASCII letters count more than once. With 8 labels a slot
  // is 82.25 wide: 10 bytes (75) stay level, 11 (82.5) are turned.
  bool turn = static_cast<double>(longest) * 7.5 > slot;
  if (turn) page.LabelsTurned();
  // Very many slots: every other label.
  size_t every = slot < 12 ? 2 : 1;
  // Slots fall below 12 pixels from 55 labels on; skipped labels still keep their slot, so the
  // rest stay under their own bars.
  for (size_t i = 0; i < labels.size(); i += every) {
    double x = kLeft + slot * (static_cast<double>(i) + 0.5);
    double y = kTop + kPlotH + 18;
    if (turn) {
      page.raw() << "<text transform=\"translate(" << Num(x + 4) << ',' << Num(y - 6)
                 << ") rotate(-35)\" text-anchor=\"end\" font-size=\"11\" fill=\"" << kInk << "\">"
                 << XmlEscape(labels[i]) << "</text>\n";
    } else {
      page.Text(x, y, labels[i], "middle", 12, "normal");
    }
  }
}
}  // namespace

// From 0 to 37 with count 5, rough is 7.4 and the step becomes 10, giving 0, 10, 20, 30, 40. The
// first tick is at or below low, and the step is rounded up, so count is a guide and not a
// promise.
std::vector<double> NiceTicks(double low, double high, int count) {
  if (!std::isfinite(low) || !std::isfinite(high)) return {0, 1};
  if (high < low) std::swap(low, high);
  if (high == low) high = low + 1;
  double rough = (high - low) / std::max(count, 1);
  int exponent = static_cast<int>(std::floor(std::log10(rough)));
  // Whole multiples of a round step, divided by a whole power of ten when the step is small,
  // so that 0.2 x 28 is 5.6 and not a hair beside it.
  double power = std::pow(10.0, std::abs(exponent));
  // From 0 to 1.2 with count 5, rough is 0.24 and the exponent -1, so 2.5 units become the step
  // 0.25.
  auto value = [&](double units) { return exponent >= 0 ? units * power : units / power; };
  double step = 1;
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    step = m;
    if (value(m) >= rough) break;
  }
  double first = std::floor(low / value(step));
  std::vector<double> ticks;
  // The cap of 64 ends the loop even where k is so large that adding 1 no longer changes it.
  for (double k = first; ticks.size() < 64; k += 1) {
    double t = value(k * step);
    ticks.push_back(t == 0 ? 0 : t);  // no -0
    // The small tolerance keeps a tick that rounding left just under high from being followed by a
    // needless extra one.
    if (t >= high - value(step) * 1e-9) break;
  }
  // Callers build a Scale from the first and last tick, so one tick alone would give it no extent.
  if (ticks.size() < 2) ticks.push_back(value((first + 1) * step));
  return ticks;
}

// 12500 becomes "12.50", then "12.5k"; 100 becomes "100.00", then "100". The two decimals
// guarantee a point, which stops the stripping of zeros before it reaches the whole part.
std::string TickText(double v) {
  char buffer[32];
  const char* suffix = "";
  if (std::abs(v) >= 10000) {
    v /= 1000;
    suffix = "k";
  }
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  // A small negative such as -0.001 rounds to "-0.00" and is stripped to "-0".
  if (text == "-0") text = "0";
  return text + suffix;
}

std::string XmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and get blanked as control
  // characters.
  for (unsigned char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Control characters have no place in XML 1.0 text.
        if (c < 0x20 && c != '\n' && c != '\t') {
          out += ' ';
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

std::string SvgChart::Histogram(const std::vector<double>& values, int bins,
                                const ChartText& text) {
  Page page(text);
  if (values.empty() || bins < 1) {
    page.NoData();
    return page.Finish();
  }
  Summary s = Summarise(values);
  // Equal values would leave no range to divide into bins, so the range is widened by 1.
  std::vector<double> xTicks = NiceTicks(s.min, s.max > s.min ? s.max : s.min + 1, 8);
  Scale x{xTicks.front(), xTicks.back()};
  // The bins divide the range of the ticks, not of the data: values from 3 to 50 give ticks 0 to
  // 50, so 10 bins are 5 wide each.
  double width = (x.high - x.low) / bins;
  std::vector<double> counts(static_cast<size_t>(bins), 0);
  for (double v : values) {
    // A value on the upper edge belongs to the last bin: 50 gives index 10 of 10 bins and is
    // clamped to 9.
    auto i = static_cast<long>(std::floor((v - x.low) / width));
    counts[static_cast<size_t>(std::clamp<long>(i, 0, bins - 1))] += 1;
  }
  std::vector<double> yTicks;
  // Counts: at least four steps up, so the ticks stay whole numbers.
  Scale y = ValueScale(0, std::max(4.0, *std::max_element(counts.begin(), counts.end())), yTicks);
  page.ValueAxis(y, yTicks);
  // The middle half of the values, behind the bars.
  page.Rect(x.X(s.q1), kTop, x.X(s.q3) - x.X(s.q1), kPlotH, kPalette[1], "fill-opacity=\"0.14\"");
  for (int i = 0; i < bins; ++i) {
    double left = x.X(x.low + width * i);
    double right = x.X(x.low + width * (i + 1));
    double top = y.Y(counts[static_cast<size_t>(i)]);
    // Half a pixel is left free on each side, so neighbouring bars stay apart.
    page.Rect(left + 0.5, top, right - left - 1, kTop + kPlotH - top, kPalette[0]);
  }
  for (double t : xTicks) {
    page.Line(x.X(t), kTop + kPlotH, x.X(t), kTop + kPlotH + 5, kInk, 1);
    page.Text(x.X(t), kTop + kPlotH + 20, TickText(t), "middle", 12, "normal");
  }
  // Drawn after the bars so that they do not hide it.
  page.Line(x.X(s.median), kTop, x.X(s.median), kTop + kPlotH, kPalette[3], 2,
            "stroke-dasharray=\"6 4\"");
  page.Caption("median " + TickText(s.median) + " (dashed)   quartiles " + TickText(s.q1) + " to " +
                   TickText(s.q3) + " (shaded)   " + std::to_string(s.count) + " in all",
               kPalette[3]);
  return page.Finish();
}

std::string SvgChart::Bars(const std::vector<Bar>& bars, const std::vector<std::string>& series,
                           const ChartText& text, const std::optional<GoalBand>& band) {
  Page page(text);
  if (bars.empty()) {
    page.NoData();
    return page.Finish();
  }
  double top = 0;
  for (const Bar& b : bars) {
    double sum = 0;
    // Negative parts count as 0 here and in the drawing below, so the axis fits the stacks as
    // drawn.
    for (double p : b.parts) sum += std::max(p, 0.0);
    top = std::max(top, sum);
  }
  // Keeps the goal's upper end on the plot even when every bar falls short of it.
  if (band) top = std::max(top, band->high);
  std::vector<double> yTicks;
  Scale y = ValueScale(0, top, yTicks);
  page.ValueAxis(y, yTicks);
  if (band) {
    page.Rect(kLeft, y.Y(band->high), kPlotW, y.Y(band->low) - y.Y(band->high), kPalette[2],
              "fill-opacity=\"0.16\"");
    page.Caption("shaded: " + band->label, "#2f7a2a");
  }
  double slot = kPlotW / static_cast<double>(bars.size());
  std::vector<std::string> labels;
  for (size_t i = 0; i < bars.size(); ++i) {
    const Bar& b = bars[i];
    labels.push_back(b.label);
    // The bar takes the middle 70 % of its slot, with 15 % free on either side.
    double x = kLeft + slot * static_cast<double>(i) + slot * 0.15;
    double base = 0;
    for (size_t k = 0; k < b.parts.size(); ++k) {
      double v = std::max(b.parts[k], 0.0);
      // Stacked parts are coloured by series to match the legend. With a single series, up to 8
      // bars each get their own colour, and more than 8 share the first.
      page.Rect(x, y.Y(base + v), slot * 0.7, y.Y(base) - y.Y(base + v),
                kPalette[(series.size() > 1 ? k
                          : bars.size() > 8 ? 0
                                            : i) %
                         std::size(kPalette)]);
      base += v;
    }
    if (bars.size() <= 16)
      page.Text(x + slot * 0.35, y.Y(base) - 5, TickText(base), "middle", 11, "normal");
  }
  CategoryLabels(page, labels);
  if (series.size() > 1) {
    // Each legend entry is 180 wide, so starting 90 per series left of the plot's middle centres
    // the row: two series start at x 227 and 407.
    double lx = kLeft + kPlotW / 2 - 90 * static_cast<double>(series.size());
    for (size_t k = 0; k < series.size(); ++k) {
      double at = lx + 180 * static_cast<double>(k);
      page.Rect(at, 40, 12, 12, kPalette[k % std::size(kPalette)]);
      page.Text(at + 18, 50, series[k], "start", 12, "normal");
    }
  }
  return page.Finish();
}

std::string SvgChart::BoxPlot(const std::vector<BoxGroup>& groups, const ChartText& text) {
  Page page(text);
  bool any = std::any_of(groups.begin(), groups.end(),
                         [](const BoxGroup& g) { return !g.values.empty(); });
  if (!any) {
    page.NoData();
    return page.Finish();
  }
  double low = 0;
  double high = 0;
  bool first = true;
  // The axis is fitted to the whisker ends, so outliers beyond them do not squash the boxes. The
  // first flag keeps the initial zeros out of the comparison; without it, high could never go
  // below 0.
  for (const BoxGroup& g : groups) {
    if (g.values.empty()) continue;
    double p5 = Quantile(g.values, 0.05);
    double p95 = Quantile(g.values, 0.95);
    low = first ? p5 : std::min(low, p5);
    high = first ? p95 : std::max(high, p95);
    first = false;
  }
  std::vector<double> yTicks;
  Scale y = ValueScale(std::min(low, 0.0), high, yTicks);
  page.ValueAxis(y, yTicks);
  double slot = kPlotW / static_cast<double>(groups.size());
  std::vector<std::string> labels;
  for (size_t i = 0; i < groups.size(); ++i) {
    const BoxGroup& g = groups[i];
    labels.push_back(g.label + " (" + std::to_string(g.values.size()) + ")");
    // An empty group keeps its slot and a label ending in "(0)", but gets no box, as Quantile
    // would return a misleading 0.
    if (g.values.empty()) continue;
    double mid = kLeft + slot * (static_cast<double>(i) + 0.5);
    // With up to four groups the cap applies, and boxes are 80 pixels wide.
    double half = std::min(slot * 0.3, 40.0);
    double p5 = y.Y(Quantile(g.values, 0.05));
    double p95 = y.Y(Quantile(g.values, 0.95));
    double q1 = y.Y(Quantile(g.values, 0.25));
    double q3 = y.Y(Quantile(g.values, 0.75));
    double median = y.Y(Quantile(g.values, 0.5));
    page.Line(mid, p5, mid, q1, kInk, 1.2);
    page.Line(mid, q3, mid, p95, kInk, 1.2);
    page.Line(mid - half / 2, p5, mid + half / 2, p5, kInk, 1.2);
    page.Line(mid - half / 2, p95, mid + half / 2, p95, kInk, 1.2);
    // On the page q3 lies above q1, so it is the top edge and q1 - q3 the height.
    page.Rect(mid - half, q3, half * 2, q1 - q3, kPalette[0],
              "fill-opacity=\"0.55\" stroke=\"#2a4d73\" stroke-width=\"1.2\"");
    page.Line(mid - half, median, mid + half, median, kPalette[3], 2.5);
  }
  CategoryLabels(page, labels);
  page.Caption("box: quartiles   red: median   whiskers: 5 to 95 %   (runs in each group)");
  return page.Finish();
}

}  // namespace sv::balance
