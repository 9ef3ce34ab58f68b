/*
 * Schedules ticks from one list, kept in the order the timers started. TakeDue picks the earliest
 * entry that is awake, moves its due time on before the caller runs the tick, and remembers it as
 * Firing. WakeSleepers uses that to decide whether a sleeper due at this very moment ticks now or
 * a period later.
 */
#include "platform/TTimerQueue.h"

#include <algorithm>

#include "platform/TTimer.h"

void TTimerQueue::Start(TTimer& timer, std::int64_t now) { Running.push_back({&timer, now + timer.Period()}); }

void TTimerQueue::Stop(TTimer& timer) {
  // A timer may be stopped during its own tick; Firing must not outlast it.
  if (Firing == &timer) Firing = nullptr;
  std::erase_if(Running, [&](const TEntry& entry) { return entry.Timer == &timer; });
}

bool TTimerQueue::IsRunning(const TTimer& timer) const {
  return std::any_of(Running.begin(), Running.end(), [&](const TEntry& entry) { return entry.Timer == &timer; });
}

void TTimerQueue::Sleep(TTimer& timer) {
  for (TEntry& entry : Running)
    if (entry.Timer == &timer) entry.Asleep = true;
}

// A tick at now has already happened unless a wake-up is under way and has not reached this
// timer's place in the order yet: earlier due times first, ties in the order timers started.
void TTimerQueue::WakeSleepers(std::int64_t now) {
  const auto firing = std::find_if(Running.begin(), Running.end(), [&](const TEntry& e) { return e.Timer == Firing; });
  for (auto entry = Running.begin(); entry != Running.end(); ++entry) {
    if (!entry->Asleep) continue;
    entry->Asleep = false;
    const std::int64_t period = entry->Timer->Period();
    // Rounds up to the first rhythm point not before now: due 100, period 50, now 220 gives 250.
    if (entry->DueTime < now) entry->DueTime += (now - entry->DueTime + period - 1) / period * period;
    const bool stillToCome =
        firing != Running.end() && (FiringDue < now || (FiringDue == now && firing < entry));
    if (entry->DueTime == now && !stillToCome) entry->DueTime += period;
  }
}

std::optional<std::int64_t> TTimerQueue::NextDue() const {
  std::optional<std::int64_t> earliest;
  for (const TEntry& entry : Running)
    if (!entry.Asleep && (!earliest || entry.DueTime < *earliest)) earliest = entry.DueTime;
  return earliest;
}

TTimer* TTimerQueue::TakeDue(std::int64_t now, std::int64_t slack) {
  TEntry* due = nullptr;
  for (TEntry& entry : Running)
    if (!entry.Asleep && entry.DueTime <= now + slack && (due == nullptr || entry.DueTime < due->DueTime)) due = &entry;
  Firing = due != nullptr ? due->Timer : nullptr;
  if (due == nullptr) return nullptr;
  FiringDue = due->DueTime;
  const std::int64_t period = due->Timer->Period();
  due->DueTime += period;
  // Due 100, period 50: taken at 120, the next tick stays at 150; taken at 170, it moves to 220
  // rather than catching up.
  if (due->DueTime <= now) due->DueTime = now + period;
  return due->Timer;
}
