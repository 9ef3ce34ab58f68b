// The headless, deterministic host: a virtual clock, injected pointer events, captured frames
// and recorded message boxes. Tests and the screens tool play the program through it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/TAccessible.h"
#include "platform/TBitmap.h"
#include "platform/THost.h"

class TControl;
class TTrayIcon;

struct TMessageBox {
  std::string Caption;
  std::string Text;
};

// One change told to assistive technologies: the form, the control's name, what happened.
struct TAccessibleNote {
  const TForm* Form = nullptr;
  std::string Control;
  TAccessibleEvent Event = aeShow;
  friend bool operator==(const TAccessibleNote&, const TAccessibleNote&) = default;
};

struct TToolTip {
  TPoint Screen;
  std::string Text;  // empty: hidden
};

// What a notification-area icon shows.
struct TTrayIconState {
  std::string Icon;
  std::string ToolTip;
  bool Visible = false;
};

class TTestHost : public THost {
public:
  TTestHost();
  ~TTestHost() override;

  // ---- Driving the program ----
  // Pointer events in a form's client pixels (outside the client area too, as a popup's pointer
  // grab delivers them). The host moves the pointer there first.
  void MoveMouse(TForm& form, int x, int y, TShiftState shift = 0);
  void PressMouse(TForm& form, int x, int y, TMouseButton button = mbLeft);
  void ReleaseMouse(TForm& form, int x, int y, TMouseButton button = mbLeft);
  void Click(TForm& form, int x, int y, TMouseButton button = mbLeft);
  // A left click on one of the screen's device pixels of the form's client area, told to the
  // form at the design pixel it belongs to, as the desktop host does.
  void ClickDevicePixel(TForm& form, TPoint device);
  // The desktop's scale changes (the user's setting, or the windows moving to another screen):
  // every shown window takes it and is painted again.
  void ChangeScale(double factor);
  // A left click in the middle of control.
  void ClickControl(TControl& control);
  // An assistive technology's action on a control ("press"), as a screen reader or voice
  // control asks for it; returns whether the control took it.
  bool DoAccessibleAction(TControl& control);
  // The title bar's close box.
  void RequestClose(TForm& form);
  // The title bar's minimise box.
  void ClickMinimizeBox(TForm& form);
  // The window manager makes form's window the active one (a click on it, a taskbar entry).
  void ActivateWindow(TForm& form);
  // A key pressed while form has the keyboard.
  void PressKey(TForm& form, TVirtualKey key, TShiftState shift = 0);
  // The pointer comes to rest at a client point, long enough for a tooltip.
  void RestPointer(TForm& form, int x, int y);
  // The user's actions on a notification-area icon: a single left click, a double click (a
  // click, then the desktop's double click at the same moment), and a right click with the
  // pointer at screen.
  void ClickTrayIcon(TTrayIcon& icon);
  void DoubleClickTrayIcon(TTrayIcon& icon);
  void RightClickTrayIcon(TTrayIcon& icon, TPoint screen);
  // Advances the virtual clock by ms, running every tick at its due time and the paints that
  // are pending after each event, as an idle message loop would.
  void Advance(std::int64_t ms);
  void ProcessPendingPaints();
  // Runs inside a modal showing, with the modal form; the showing ends when it returns or when
  // the form is closed. Without one, ShowModal returns at once and the form stays modal.
  std::function<void(TForm&)> ModalDriver;

  // ---- What the program did ----
  std::vector<TMessageBox> MessageBoxes;
  std::vector<std::string> OpenedUrls;
  std::vector<TAccessibleNote> AccessibleNotes;
  TToolTip ToolTip;
  // Every icon the program put in the notification area, as it shows now.
  std::vector<TTrayIconState> TrayIcons() const;
  // Runs after every frame a form presents, while the frame is on the screen.
  std::function<void(const TForm&)> OnPresent;
  bool LoopQuit = false;
  // How many times the clock woke the program for its timers.
  int Wakeups = 0;
  // What the form's window shows now, in device pixels, and how many times a frame was
  // presented.
  const TBitmap& Screen(const TForm& form) const;
  int FrameCount(const TForm& form) const;
  // Every area the form was asked to render for its frames, in turn, in design pixels.
  const std::vector<TRect>& RenderedAreas(const TForm& form) const;
  TColor ScreenPixel(const TForm& form, int x, int y) const;  // device pixels, 0x00BBGGRR
  bool IsShowing(const TForm& form) const;
  bool IsMinimized(const TForm& form) const;
  bool HasTaskbarButton(const TForm& form) const;
  // The window the desktop knows form's window to be a modal dialog of, if any.
  const TForm* ModalOwner(const TForm& form) const;
  // The window the program last brought to the front or the desktop last activated.
  const TForm* ActiveForm = nullptr;
  // Screen position of the form's client area.
  TPoint WindowOrigin(const TForm& form) const;
  std::string WindowCaption(const TForm& form) const;
  std::string WindowIcon(const TForm& form) const;

  // ---- Settings ----
  TDateTime LocalTime{2026, 12, 17, 12, 0, 0, 0};
  std::string ExePath = "/opt/blinkshot/blinkshot";
  std::uint64_t Counter = 12345;
  TPoint Pointer{-10000, -10000};  // screen pixels
  // The desktop the host pretends to have: a 1920 x 1080 screen with a 40 pixel panel at the
  // bottom, and the work area above it.
  TRect WholeScreen{0, 0, 1920, 1080};
  TRect Desktop{0, 0, 1920, 1040};
  std::int64_t DoubleClickTime = 500;  // ms
  int DoubleClickDistance = 2;         // pixels either way
  // Device pixels per design pixel of the screen; windows take it when they are shown.
  double ScaleFactor = 1;
  // Whether the desktop has a notification area.
  bool TrayAvailable = true;

  // ---- THost ----
  std::unique_ptr<TWindowPeer> CreateWindowPeer(TForm& form) override;
  std::unique_ptr<TTrayIconPeer> CreateTrayIconPeer(TTrayIcon& icon) override;
  void RunMessageLoop() override;
  void QuitMessageLoop() override;
  void RunModalLoop(TForm& form) override;
  void EndModalLoop(TForm& form) override;
  // Runs once the pending paints are done, after the first frame.
  void AfterFirstFrame(std::function<void()> action) override;
  void ShowErrorBox(const std::string& caption, const std::string& text) override;
  void OpenUrl(const std::string& url) override { OpenedUrls.push_back(url); }
  void ShowToolTip(TPoint screen, const std::string& text) override { ToolTip = {screen, text}; }
  TRect ScreenArea(TPoint) override { return WholeScreen; }
  std::int64_t DoubleClickTimeMs() const override { return DoubleClickTime; }
  int DoubleClickReach() const override { return DoubleClickDistance; }
  std::int64_t NowMs() override { return Clock; }
  void ScheduleWakeup(std::int64_t dueMs) override { WakeupDue = dueMs; }
  std::int64_t TimerSlackMs() const override { return 0; }
  TPoint PointerScreenPos() override { return Pointer; }
  TDateTime LocalDateTime() override { return LocalTime; }
  // Moves on with the clock, and by one at every reading, as a real counter would.
  std::uint64_t HighResCounter() override { return Counter++ + static_cast<std::uint64_t>(Clock) * 1000000u; }
  std::string ExecutablePath() override { return ExePath; }

private:
  class TTestWindow;
  class TTestTrayIcon;
  friend class TTestWindow;
  friend class TTestTrayIcon;
  TTestWindow& Window(const TForm& form) const;
  TPoint ToScreen(const TForm& form, int x, int y) const;
  // Moves the pointer and tells the application, as a desktop reports every move over its
  // windows. A test may also set Pointer directly: the move is reported when the clock next runs.
  void MovePointer(TPoint screen);

  std::int64_t Clock = 0;
  std::int64_t WakeupDue = -1;
  TPoint ReportedPointer = Pointer;
  std::map<const TForm*, TTestWindow*> Windows;
  bool FramePresented = false;
  std::vector<std::function<void()>> WaitingForFirstFrame;
  std::vector<TTestTrayIcon*> Icons;
};
