#include "platform/TTimerQueue.h"

#include <algorithm>

#include "platform/TApplication.h"
#include "platform/TTimer.h"

void TTimerQueue::Start(TTimer& timer, std::int64_t now) {
  timer.Running = true;
  timer.DueTime = now + timer.Period();
  Running.push_back(&timer);
}

void TTimerQueue::Stop(TTimer& timer) {
  timer.Running = false;
  std::erase(Running, &timer);
}

std::optional<std::int64_t> TTimerQueue::NextDue() const {
  if (Running.empty()) return std::nullopt;
  const auto earliest = std::min_element(Running.begin(), Running.end(),
                                         [](const TTimer* a, const TTimer* b) { return a->DueTime < b->DueTime; });
  return (*earliest)->DueTime;
}

void TTimerQueue::FireDue(std::int64_t now, std::int64_t slack) {
  // One tick at a time, looking again after each: a tick may stop, start or destroy timers, or
  // run a nested loop that fires this queue itself.
  for (;;) {
    TTimer* due = nullptr;
    for (TTimer* timer : Running)
      if (timer->DueTime <= now + slack && (due == nullptr || timer->DueTime < due->DueTime)) due = timer;
    if (due == nullptr) return;
    due->DueTime += due->Period();
    if (due->DueTime <= now) due->DueTime = now + due->Period();
    if (due->OnTimer) Application->Dispatch([due] { due->OnTimer(due); });
  }
}
