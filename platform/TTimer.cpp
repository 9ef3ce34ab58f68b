#include "platform/TTimer.h"

#include "platform/TApplication.h"
#include "platform/THost.h"

TTimer::TTimer(TComponent* owner) : TComponent(owner) { UpdateRunning(); }

TTimer::~TTimer() {
  if (Running) {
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
  if (Running) Application->Timers().Stop(*this);
  UpdateRunning();
}

void TTimer::UpdateRunning() {
  const bool run = FEnabled && FInterval > 0;
  if (run == Running) return;
  if (run)
    Application->Timers().Start(*this, Application->Host().NowMs());
  else
    Application->Timers().Stop(*this);
  Application->RescheduleTimers();
}
