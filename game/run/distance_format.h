#pragma once
#include <cstdint>
#include <string>

namespace sv {

// A distance in whole km the way the game shows it: rounded to the nearest whole number with
// halves away from zero (10.5 gives "11"), no decimals, no unit.
std::string FormatF0(double km);

// A distance as the game-services platform receives it: the nearest whole number with halves
// to even (123.5 gives 124, 122.5 gives 122).
int64_t RoundHalfToEven(double value);

}  // namespace sv
