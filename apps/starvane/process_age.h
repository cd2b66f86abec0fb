#pragma once

namespace sv {

// Milliseconds since this process was started by the kernel (its start time in
// /proc/self/stat, against the boot clock), so the start-up figure also covers loading the
// shared libraries before main. The kernel keeps that time in clock ticks (10 ms here) and
// rounds it down: the age errs long by less than one tick, never short. Negative when it
// cannot be read.
double ProcessAgeMs();

}  // namespace sv
