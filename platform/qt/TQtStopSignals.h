// Ends the program through its own loop when the desktop asks it to stop (SIGTERM at logout,
// SIGINT from a terminal, SIGHUP when the terminal goes), so windows close, the icon leaves the
// notification area and the exit status is 0, as when the player quits.
#pragma once

#include <QSocketNotifier>

#include <functional>

class TQtStopSignals {
public:
  // stop runs on the loop's thread, once per signal received.
  explicit TQtStopSignals(std::function<void()> stop);
  ~TQtStopSignals();
  TQtStopSignals(const TQtStopSignals&) = delete;
  TQtStopSignals& operator=(const TQtStopSignals&) = delete;

private:
  void Drain();

  std::function<void()> Stop;
  int Pipe[2] = {-1, -1};
  QSocketNotifier* Notifier = nullptr;
};
