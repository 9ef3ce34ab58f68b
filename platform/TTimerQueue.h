// The running timers and their due times; the host wakes the application for the earliest one,
// and the application asks the queue which timer is due.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class TTimer;

class TTimerQueue {
public:
  // The first tick is due one period from now.
  void Start(TTimer& timer, std::int64_t now);
  void Stop(TTimer& timer);
  bool IsRunning(const TTimer& timer) const;
  // A sleeping timer takes no ticks but keeps its rhythm: woken, it ticks at the first point of
  // that rhythm it has not ticked at yet, as if it had been running all along.
  void Sleep(TTimer& timer);
  void WakeSleepers(std::int64_t now);
  std::optional<std::int64_t> NextDue() const;
  // The earliest timer due by now + slack, its next tick already scheduled; none when no tick is
  // due. A timer keeps its rhythm unless it has fallen a whole period behind.
  TTimer* TakeDue(std::int64_t now, std::int64_t slack);

private:
  struct TEntry {
    TTimer* Timer;
    std::int64_t DueTime;  // ms on the host clock
    bool Asleep = false;
  };
  std::vector<TEntry> Running;
  // The tick being taken now, if a wake-up is running: a sleeper whose rhythm point ties with it
  // would have ticked before it only if it stands earlier in the queue.
  const TTimer* Firing = nullptr;
  std::int64_t FiringDue = 0;
};
