// What the platform needs of the desktop it runs on. Two hosts implement it: the Qt host for the
// real desktop and the headless test host with its virtual clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/TDateTime.h"
#include "platform/TTypes.h"

class TForm;

// The host's side of one form: a top-level window showing the form's back buffer.
class TWindowPeer {
public:
  virtual ~TWindowPeer() = default;

  virtual void SetCaption(const std::string& caption) = 0;
  // Client size, border, title-bar boxes, stacking and icon follow the form's settings.
  virtual void UpdateFrame() = 0;
  virtual void SetIcon(const std::string& name) = 0;
  // Shows the window (centred on its first showing when the form asks for it) or hides it.
  virtual void SetVisible(bool visible) = 0;
  virtual void Minimize() = 0;
  virtual void Restore() = 0;
  virtual bool IsMinimized() const = 0;
  virtual void BringToFront() = 0;
  virtual void SetTaskbarButton(bool visible) = 0;
  // Paint area of the form later, when the loop is idle.
  virtual void Invalidate(const TRect& area) = 0;
  // Render area and present it before returning; nothing while the window is hidden.
  virtual void RepaintNow(const TRect& area) = 0;
  virtual TPoint ClientOrigin() const = 0;
};

class THost {
public:
  virtual ~THost() = default;

  virtual std::unique_ptr<TWindowPeer> CreateWindowPeer(TForm& form) = 0;

  // Dispatches events until QuitMessageLoop.
  virtual void RunMessageLoop() = 0;
  virtual void QuitMessageLoop() = 0;
  // Dispatches events until EndModalLoop(form), nested inside the handler that showed it.
  virtual void RunModalLoop(TForm& form) = 0;
  virtual void EndModalLoop(TForm& form) = 0;

  virtual void ShowErrorBox(const std::string& caption, const std::string& text) = 0;

  // Time: a monotonic clock in milliseconds, and one wake-up for the earliest due timer.
  virtual std::int64_t NowMs() = 0;
  virtual void ScheduleWakeup(std::int64_t dueMs) = 0;  // -1: none due
  // Ticks due within this many ms of each other are run in one wake-up.
  virtual std::int64_t TimerSlackMs() const = 0;

  // The pointer's position on the screen, as the host last saw it.
  virtual TPoint PointerScreenPos() = 0;
  virtual TDateTime LocalDateTime() = 0;
  virtual std::uint64_t HighResCounter() = 0;
  virtual std::string ExecutablePath() = 0;
};
