#pragma once
#include <chrono>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace sv {

// Times the steps of a longer job on the steady clock and logs each at debug level as
// "<job>: <phase> <n> ms", e.g. "startup: atlas 812 ms".
class PhaseTimer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit PhaseTimer(std::string job)
      : job_(std::move(job)), start_(Clock::now()), last_(start_) {}

  // Logs the time since the previous mark (or the start) under `phase`; returns it in ms.
  double Mark(std::string_view phase) {
    Clock::time_point now = Clock::now();
    double ms = Milliseconds(last_, now);
    last_ = now;
    Log::Debug(job_ + ": " + std::string(phase) + " " +
               std::to_string(static_cast<long>(ms + 0.5)) + " ms");
    return ms;
  }
  // Milliseconds since the timer was made.
  double Total() const { return Milliseconds(start_, Clock::now()); }

 private:
  static double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
  }
  std::string job_;
  Clock::time_point start_;
  Clock::time_point last_;
};

}  // namespace sv
