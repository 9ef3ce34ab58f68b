// A local date and time, to the millisecond.
#pragma once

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
