// The running timers and their due times; the host wakes the queue for the earliest one.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class TTimer;

class TTimerQueue {
public:
  void Start(TTimer& timer, std::int64_t now);
  void Stop(TTimer& timer);
  std::optional<std::int64_t> NextDue() const;
  // Runs the tick of every timer due by now + slack, earliest first; a timer keeps its rhythm
  // unless it has fallen a whole period behind.
  void FireDue(std::int64_t now, std::int64_t slack);

private:
  std::vector<TTimer*> Running;
};
