// What the platform needs of the desktop it runs on. Two hosts implement it: the Qt host for the
// real desktop and the headless test host with its virtual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/TDateTime.h"
#include "platform/TTypes.h"

class TForm;
class TTrayIcon;
class TTrayIconPeer;
class TWindowPeer;

class THost {
public:
  virtual ~THost() = default;

  // ---- Peers ----
  virtual std::unique_ptr<TWindowPeer> CreateWindowPeer(TForm& form) = 0;
  virtual std::unique_ptr<TTrayIconPeer> CreateTrayIconPeer(TTrayIcon& icon) = 0;

  // ---- Loops ----
  // Dispatches events until QuitMessageLoop.
  virtual void RunMessageLoop() = 0;
  virtual void QuitMessageLoop() = 0;
  // Dispatches events until EndModalLoop(form), nested inside the handler that showed it.
  virtual void RunModalLoop(TForm& form) = 0;
  virtual void EndModalLoop(TForm& form) = 0;
  // Runs action from the loop once the first frame of a window is on the screen; at once when
  // one is already.
  virtual void AfterFirstFrame(std::function<void()> action) = 0;

  // ---- The desktop's services ----
  virtual void ShowErrorBox(const std::string& caption, const std::string& text) = 0;
  // Asks the desktop to open a web address, starting no shell; a failure is not reported.
  virtual void OpenUrl(const std::string& url) = 0;
  // Shows text as the tooltip at a screen point; empty text hides the tooltip.
  virtual void ShowToolTip(TPoint screen, const std::string& text) = 0;
  // The whole screen that holds a point, panels and docks included: a menu may cover them, as
  // the desktop's own menus do.
  virtual TRect ScreenArea(TPoint screen) = 0;

  // ---- Input settings ----
  // A second press of the same button within this time, and within this many pixels of the
  // first along each axis, is a double click.
  virtual std::int64_t DoubleClickTimeMs() const = 0;
  virtual int DoubleClickReach() const = 0;

  // ---- Time ----
  // A monotonic clock in milliseconds, and one wake-up for the earliest due timer.
  virtual std::int64_t NowMs() = 0;
  virtual void ScheduleWakeup(std::int64_t dueMs) = 0;  // -1: none due
  // Ticks due within this many ms of each other are run in one wake-up.
  virtual std::int64_t TimerSlackMs() const = 0;

  // ---- Pointer, calendar, program ----
  // The pointer's position on the screen, as the host last saw it.
  virtual TPoint PointerScreenPos() = 0;
  virtual TDateTime LocalDateTime() = 0;
  virtual std::uint64_t HighResCounter() = 0;
  virtual std::string ExecutablePath() = 0;
};

// The host of the real desktop. The program entry makes it; nothing else needs to know which
// toolkit is behind it. desktopId names the program's desktop entry (without ".desktop"), by
// which the desktop finds the windows' name and icon. Throws the platform's error, saying why,
// when there is no display.
std::unique_ptr<THost> CreateDesktopHost(int& argc, char** argv, const std::string& desktopId);
