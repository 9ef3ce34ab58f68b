/*
 * Turns a timer's settings into its place in the application's queue: UpdateRunning enters it
 * while it is enabled with an interval above zero and takes it out otherwise, which also starts a
 * new timer at once.
 */
#include "platform/TTimer.h"

#include "platform/TApplication.h"
#include "platform/THost.h"

TTimer::TTimer(TComponent* owner) : TComponent(owner) { UpdateRunning(); }

TTimer::~TTimer() {
  // The queue keeps a bare pointer to the timer, so the entry must go before the object does.
  if (Application->Timers().IsRunning(*this)) {
    Application->Timers().Stop(*this);
    Application->RescheduleTimers();
  }
}

void TTimer::SetEnabled(bool value) {
  if (FEnabled == value) return;
  FEnabled = value;
  UpdateRunning();
}

void TTimer::SetInterval(unsigned value) {
  if (FInterval == value) return;
  FInterval = value;
  // A new interval starts a new rhythm.
  Application->Timers().Stop(*this);
  UpdateRunning();
}

void TTimer::SleepUntilHoverSceneChanges() {
  Application->Timers().Sleep(*this);
  Application->RescheduleTimers();
}

void TTimer::Tick() {
  if (OnTimer) OnTimer(this);
}

void TTimer::UpdateRunning() {
  TTimerQueue& queue = Application->Timers();
  const bool run = FEnabled && FInterval > 0;
  if (run == queue.IsRunning(*this)) return;
  if (run)
    queue.Start(*this, Application->Host().NowMs());
  else
    queue.Stop(*this);
  Application->RescheduleTimers();
}
