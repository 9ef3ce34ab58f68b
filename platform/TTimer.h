// Timers: ticks are events on the user-interface thread, delivered by the platform's queue.
#pragma once

#include "platform/TComponent.h"

// A shorter interval is raised to this: a 1 ms poll would wake the process a thousand times a
// second for each timer, and 10 ms is what desktops deliver anyway.
constexpr unsigned MinimumTimerPeriod = 10;  // ms

class TTimer : public TComponent {
public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  // Enabling a running timer changes nothing: its ticks keep their rhythm.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  unsigned Interval() const { return FInterval; }  // ms
  void SetInterval(unsigned value);
  unsigned Period() const { return FInterval < MinimumTimerPeriod ? MinimumTimerPeriod : FInterval; }

  // For polls of what only the pointer, a form's place or a control's place can change: the
  // timer takes no ticks until one of them changes, then goes on in its rhythm. Called from a
  // tick, before looking, so that a change made while looking wakes it again.
  void SleepUntilHoverSceneChanges();

  TNotifyEvent OnTimer;

  // Called by the application when the queue says the timer is due.
  void Tick();

private:
  void UpdateRunning();

  bool FEnabled = true;
  unsigned FInterval = 1000;
};
