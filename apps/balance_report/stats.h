#pragma once
#include <vector>

namespace sv::balance {

// The figures the report gives of a distribution.
struct Summary {
  int count = 0;
  double min = 0;
  double q1 = 0;
  double median = 0;
  double q3 = 0;
  double max = 0;
  double mean = 0;
};

// The p-quantile (0 to 1) of the values, interpolated between neighbours; 0 for none.
double Quantile(std::vector<double> values, double p);
Summary Summarise(const std::vector<double>& values);

}  // namespace sv::balance
