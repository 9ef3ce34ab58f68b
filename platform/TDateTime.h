// A local date and time, to the millisecond, and a clock for measuring how long something took.
#pragma once

#include <cstdint>

struct TDateTime {
  int Year = 0;
  int Month = 1;   // 1..12
  int Day = 1;     // 1..31
  int Hour = 0;    // 0..23
  int Minute = 0;  // 0..59
  int Second = 0;  // 0..59
  int Millisecond = 0;  // 0..999
  friend bool operator==(const TDateTime&, const TDateTime&) = default;
};

// The local date and time now, read once from the host's clock.
TDateTime Now();

// Milliseconds on a clock that only moves forward, whatever happens to the local time.
std::int64_t GetTickCount64();
