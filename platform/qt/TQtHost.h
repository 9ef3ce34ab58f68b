// The real desktop: Qt windows showing each form's back buffer, Qt's event loop, message boxes.
#pragma once

#include <functional>
#include <memory>

#include "platform/THost.h"

class QObject;

class TQtHost : public THost {
public:
  TQtHost(int& argc, char** argv, const std::string& desktopId);
  ~TQtHost() override;

  std::unique_ptr<TWindowPeer> CreateWindowPeer(TForm& form) override;
  std::unique_ptr<TTrayIconPeer> CreateTrayIconPeer(TTrayIcon& icon) override;
  void RunMessageLoop() override;
  void QuitMessageLoop() override;
  void RunModalLoop(TForm& form) override;
  void EndModalLoop(TForm& form) override;
  void AfterFirstFrame(std::function<void()> action) override;
  void ShowErrorBox(const std::string& caption, const std::string& text) override;
  void OpenUrl(const std::string& url) override;
  void ShowToolTip(TPoint screen, const std::string& text) override;
  TRect ScreenArea(TPoint screen) override;
  std::int64_t DoubleClickTimeMs() const override;
  int DoubleClickReach() const override;
  std::int64_t NowMs() override;
  void ScheduleWakeup(std::int64_t dueMs) override;
  std::int64_t TimerSlackMs() const override;
  TPoint PointerScreenPos() override;
  TDateTime LocalDateTime() override;
  std::uint64_t HighResCounter() override;
  std::string ExecutablePath() override;

  // Where the pointer is, as the windows see it move; Nowhere once it leaves them all.
  void SetPointer(TPoint screen);
  // A point no form's client area can contain.
  static constexpr TPoint Nowhere{-1000000, -1000000};

  // Runs action once the first frame of any window has gone to the screen, or after a second
  // when none has by then; at once when that moment is past. Work the window need not wait for
  // lets it appear sooner. The action is dropped when context is destroyed first.
  void AfterFirstFrame(QObject& context, std::function<void()> action);
  // Told by a window each time it has painted.
  void FramePainted();

private:
  void RunAfterFirstFrame();

  struct TState;
  std::unique_ptr<TState> State;
};
