#include "platform/TTimerQueue.h"

#include <algorithm>

#include "platform/TTimer.h"

void TTimerQueue::Start(TTimer& timer, std::int64_t now) { Running.push_back({&timer, now + timer.Period()}); }

void TTimerQueue::Stop(TTimer& timer) {
  std::erase_if(Running, [&](const TEntry& entry) { return entry.Timer == &timer; });
}

bool TTimerQueue::IsRunning(const TTimer& timer) const {
  return std::any_of(Running.begin(), Running.end(), [&](const TEntry& entry) { return entry.Timer == &timer; });
}

std::optional<std::int64_t> TTimerQueue::NextDue() const {
  if (Running.empty()) return std::nullopt;
  const auto earliest = std::min_element(Running.begin(), Running.end(),
                                         [](const TEntry& a, const TEntry& b) { return a.DueTime < b.DueTime; });
  return earliest->DueTime;
}

TTimer* TTimerQueue::TakeDue(std::int64_t now, std::int64_t slack) {
  TEntry* due = nullptr;
  for (TEntry& entry : Running)
    if (entry.DueTime <= now + slack && (due == nullptr || entry.DueTime < due->DueTime)) due = &entry;
  if (due == nullptr) return nullptr;
  const std::int64_t period = due->Timer->Period();
  due->DueTime += period;
  if (due->DueTime <= now) due->DueTime = now + period;
  return due->Timer;
}
