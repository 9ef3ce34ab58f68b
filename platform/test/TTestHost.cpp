/*
 * Stands in for the desktop between the program's forms and a test. Windows and tray icons created
 * here register with the host by raw pointer and take themselves out when destroyed, so the host
 * must outlive them. An injected event usually moves the pointer, calls the form's handler and
 * then runs the pending paints, which copy the form's buffer into the window's Screen for the test
 * to read. The clock moves only in Advance, which fires timers at their due times, so events
 * without an Advance between them carry the same time.
 */
#include "platform/test/TTestHost.h"

#include <algorithm>
#include <cassert>

#include "platform/TApplication.h"
#include "platform/TControl.h"
#include "platform/TForm.h"
#include "platform/TWindowPeer.h"
#include "platform/services/FontSetup.h"
#include "platform/tray/TTrayIcon.h"
#include "platform/tray/TTrayIconPeer.h"

namespace {

TShiftState ButtonShift(TMouseButton button) {
  switch (button) {
    case mbRight: return ssRight;
    case mbMiddle: return ssMiddle;
    case mbLeft: break;
  }
  return ssLeft;
}

}  // namespace

// Keeps a window's state in plain fields that the host reads directly. Showing and invalidating
// only collect areas in Dirty; pixels reach Screen through RenderAndPresent, from PaintPending or
// RepaintNow.
class TTestHost::TTestWindow : public TWindowPeer {
public:
  TTestWindow(TTestHost& host, TForm& form) : Host(host), Form(form) { Host.Windows[&form] = this; }
  ~TTestWindow() override {
    Host.Windows.erase(&Form);
    // ActiveForm is a bare pointer, so it must not go on naming a form whose window is gone.
    if (Host.ActiveForm == &Form) Host.ActiveForm = nullptr;
  }

  void SetCaption(const std::string& caption) override { Caption = caption; }
  void UpdateFrame() override {
    const TBitmap& buffer = Form.Buffer();
    // Screen is replaced only when the size differs, so the last frame's pixels survive a call
    // that changes nothing.
    if (Screen.Width != buffer.Width || Screen.Height != buffer.Height) Screen = TBitmap(buffer.Width, buffer.Height);
    Screen.Scale = buffer.Scale;
  }
  void SetIcon(const std::string& name) override { Icon = name; }
  void SetVisible(bool visible) override {
    if (visible && !Visible) {
      // ChangeScale passes over hidden windows, so a window catches up with the host's scale here,
      // before its areas are asked for.
      Form.SetScale(Host.ScaleFactor);
      // No frame here: centring the client area centres the window.
      if (!ShownBefore && Form.Position == poScreenCenter)
        Origin = PlaceCentred({Form.ClientWidth(), Form.ClientHeight()}, Host.Desktop);
      ShownBefore = true;
      Invalidate({0, 0, Form.ClientWidth(), Form.ClientHeight()});
    }
    Visible = visible;
  }
  void MoveClientTo(TPoint screen) override { Origin = screen; }
  void Minimize() override {
    if (Minimized) return;
    // Set before the form is told, so that IsMinimized already answers true while the handler
    // runs.
    Minimized = true;
    Form.HandleMinimized();
  }
  void Restore() override { Minimized = false; }
  bool IsMinimized() const override { return Minimized; }
  void BringToFront() override { Host.ActiveForm = &Form; }
  void SetTaskbarButton(bool visible) override { TaskbarButton = visible; }
  // The cast relies on the owner being a window made by this kind of host.
  void SetModalOwner(TWindowPeer* owner) override { ModalOwner = owner != nullptr ? &static_cast<TTestWindow*>(owner)->Form : nullptr; }
  // Areas are rendered each on its own, as the desktop's window renders them: a click far from
  // where the block was must not render the whole stretch between the two.
  void Invalidate(const TRect& area) override {
    if (area.IsEmpty()) return;
    // No area in Dirty lies wholly inside another. With {0, 0, 10, 10} pending, {2, 2, 5, 5} adds
    // nothing, while {0, 0, 20, 20} takes its place. Areas that only overlap are both kept.
    for (const TRect& dirty : Dirty)
      if (dirty.Intersect(area) == area) return;
    std::erase_if(Dirty, [&](const TRect& dirty) { return area.Intersect(dirty) == dirty; });
    Dirty.push_back(area);
  }
  void RepaintNow(const TRect& area) override {
    if (!Visible) return;
    // Dirty is left as it is, so an area already pending there is rendered again at the next
    // pending paint.
    RenderAndPresent({area});
  }
  TPoint ClientOrigin() const override { return Origin; }
  void NotifyAccessible(TControl& control, TAccessibleEvent event) override {
    Host.AccessibleNotes.push_back({&Form, control.Name, event});
  }
  void ControlRemoved(TControl&) override {}

  // A hidden window keeps its areas and paints them once it is shown.
  bool Pending() const { return Visible && !Dirty.empty(); }
  void PaintPending() {
    if (!Pending()) return;
    // Taken out before rendering, so that an area invalidated by the paint itself waits for the
    // next round instead of changing the list being walked.
    const std::vector<TRect> areas = std::move(Dirty);
    Dirty.clear();
    RenderAndPresent(areas);
  }

  TTestHost& Host;
  TForm& Form;
  TBitmap Screen;
  int FrameCount = 0;
  std::string Caption;
  std::string Icon;
  TPoint Origin{100, 100};
  std::vector<TRect> Dirty;
  // Grows over the window's whole life; a test interested in one step compares with the size
  // before it.
  std::vector<TRect> RenderedAreas;
  bool Visible = false;
  bool ShownBefore = false;
  bool Minimized = false;
  bool TaskbarButton = true;
  const TForm* ModalOwner = nullptr;

private:
  // One frame with every area in it.
  void RenderAndPresent(const std::vector<TRect>& areas) {
    for (const TRect& area : areas) {
      Form.Render(area);
      RenderedAreas.push_back(area);
    }
    // Every area is rendered before the first is copied, so that the frame appears as a whole.
    const TBitmap& buffer = Form.Buffer();
    for (const TRect& area : areas) {
      // The areas are in design pixels and the bitmaps in device pixels. Clipping to Screen lets
      // an area reach past the window's edge; the row copies count on UpdateFrame having matched
      // Screen to the buffer.
      const TRect shown = DeviceRectOf(buffer, area).Intersect({0, 0, Screen.Width, Screen.Height});
      for (int y = shown.Top; y < shown.Bottom; ++y)
        std::copy(buffer.Row(y) + shown.Left, buffer.Row(y) + shown.Right, Screen.Row(y) + shown.Left);
    }
    // Counts one frame however many areas it has. OnPresent comes last, when Screen already holds
    // the new pixels.
    ++FrameCount;
    Host.FramePresented = true;
    if (Host.OnPresent) Host.OnPresent(Form);
  }
};

class TTestHost::TTestTrayIcon : public TTrayIconPeer {
public:
  explicit TTestTrayIcon(TTestHost& host) : Host(host) { Host.Icons.push_back(this); }
  ~TTestTrayIcon() override { std::erase(Host.Icons, this); }

  void SetIcon(const std::string& name) override { State.Icon = name; }
  void SetToolTip(const std::string& text) override { State.ToolTip = text; }
  void SetVisible(bool visible) override { State.Visible = visible; }
  bool TrayAvailable() const override { return Host.TrayAvailable; }

  TTestHost& Host;
  TTrayIconState State;
};

TTestHost::TTestHost() { EnsureHeadlessGui(); }

TTestHost::~TTestHost() = default;

std::unique_ptr<TWindowPeer> TTestHost::CreateWindowPeer(TForm& form) {
  return std::make_unique<TTestWindow>(*this, form);
}

std::unique_ptr<TTrayIconPeer> TTestHost::CreateTrayIconPeer(TTrayIcon&) {
  return std::make_unique<TTestTrayIcon>(*this);
}

// The form must have a living window; asking about any other is a mistake in the test.
TTestHost::TTestWindow& TTestHost::Window(const TForm& form) const {
  const auto found = Windows.find(&form);
  assert(found != Windows.end());
  return *found->second;
}

TPoint TTestHost::ToScreen(const TForm& form, int x, int y) const {
  const TPoint origin = Window(form).Origin;
  return {origin.X + x, origin.Y + y};
}

// ---- Driving ----

void TTestHost::MoveMouse(TForm& form, int x, int y, TShiftState shift) {
  // A hidden window gets no events, and the pointer stays where it was.
  if (!Window(form).Visible) return;
  MovePointer(ToScreen(form, x, y));
  form.HandleMouseMove(shift, x, y);
  ProcessPendingPaints();
}

void TTestHost::PressMouse(TForm& form, int x, int y, TMouseButton button) {
  if (!Window(form).Visible) return;
  MovePointer(ToScreen(form, x, y));
  // The time is the virtual clock's, so two presses without an Advance between them are no time
  // apart.
  form.HandleMouseDown(button, ButtonShift(button), {x, y}, Pointer, Clock);
  ProcessPendingPaints();
}

void TTestHost::ReleaseMouse(TForm& form, int x, int y, TMouseButton button) {
  if (!Window(form).Visible) return;
  MovePointer(ToScreen(form, x, y));
  form.HandleMouseUp(button, 0, x, y);
  ProcessPendingPaints();
}

void TTestHost::ClickDevicePixel(TForm& form, TPoint device) {
  const TPoint design = form.Scale().DesignPointAt(device);
  Click(form, design.X, design.Y);
}

void TTestHost::ChangeScale(double factor) {
  ScaleFactor = factor;
  for (const auto& entry : Windows)
    if (entry.second->Visible) entry.second->Form.SetScale(factor);
  ProcessPendingPaints();
}

void TTestHost::Click(TForm& form, int x, int y, TMouseButton button) {
  // Each step checks again that the window is visible, so a press that hides the form gets no
  // release.
  MoveMouse(form, x, y);
  PressMouse(form, x, y, button);
  ReleaseMouse(form, x, y, button);
}

void TTestHost::ClickControl(TControl& control) {
  assert(control.Parent() != nullptr);
  // A control at left 8, top 80, sized 113 x 25, is clicked at (64, 92).
  Click(*control.Parent(), control.Left() + control.Width() / 2, control.Top() + control.Height() / 2);
}

bool TTestHost::DoAccessibleAction(TControl& control) {
  assert(control.Parent() != nullptr);
  // Goes straight to the parent form; the pointer does not move.
  const bool taken = control.Parent()->PressControl(control);
  ProcessPendingPaints();
  return taken;
}

void TTestHost::RequestClose(TForm& form) {
  form.HandleCloseRequest();
  ProcessPendingPaints();
}

void TTestHost::ClickMinimizeBox(TForm& form) {
  Window(form).Minimize();
  ProcessPendingPaints();
}

void TTestHost::ActivateWindow(TForm& form) {
  // Set before the form hears of it: a form blocked by a modal one may bring that one to the
  // front, and this assignment must not undo it.
  ActiveForm = &form;
  form.HandleActivated();
  ProcessPendingPaints();
}

void TTestHost::PressKey(TForm& form, TVirtualKey key, TShiftState shift) {
  if (!Window(form).Visible) return;
  form.HandleKeyDown(key, shift);
  ProcessPendingPaints();
}

void TTestHost::RestPointer(TForm& form, int x, int y) {
  MoveMouse(form, x, y);
  form.HandleHintRequest({x, y});
}

void TTestHost::ClickTrayIcon(TTrayIcon& icon) {
  icon.HandleActivation(Clock);
  ProcessPendingPaints();
}

void TTestHost::DoubleClickTrayIcon(TTrayIcon& icon) {
  icon.HandleActivation(Clock);
  // Completes the click above at the same clock time. If an earlier click was still pending, the
  // activation above has already completed that one and this press is passed over, so the double
  // click is reported once.
  icon.HandleDoubleClickPress(Clock);
  ProcessPendingPaints();
}

void TTestHost::RightClickTrayIcon(TTrayIcon& icon, TPoint screen) {
  MovePointer(screen);
  icon.HandleContextPopup(screen);
  ProcessPendingPaints();
}

void TTestHost::MovePointer(TPoint screen) {
  Pointer = screen;
  // Compared with the last position reported, not the last one set, because a test may write
  // Pointer itself.
  if (Pointer == ReportedPointer) return;
  ReportedPointer = Pointer;
  Application->HoverSceneChanged();
}

void TTestHost::Advance(std::int64_t ms) {
  // Reports a Pointer the test set directly, before any timer runs.
  MovePointer(Pointer);
  const std::int64_t until = Clock + ms;
  // WakeupDue is read anew each turn, as firing the timers may schedule the next one; a negative
  // value means none. From 0, Advance(1200) with a timer due every 500 ms wakes at 500 and 1000
  // and ends at 1200.
  while (WakeupDue >= 0 && WakeupDue <= until) {
    // A wakeup already overdue fires at the present time; the clock does not go back.
    Clock = WakeupDue > Clock ? WakeupDue : Clock;
    ++Wakeups;
    Application->FireTimers();
    ProcessPendingPaints();
  }
  Clock = until;
}

// A paint may ask for another (a window that takes a new colour as it paints), and an idle loop
// would run that one too. A paint that asks every time would never let the loop rest; here it
// stops after a few rounds, so that a test sees the frames pile up instead of hanging.
void TTestHost::ProcessPendingPaints() {
  constexpr int Rounds = 8;
  for (int round = 0; round < Rounds; ++round) {
    // Copied first: a paint may create or destroy windows.
    std::vector<TTestWindow*> windows;
    for (const auto& entry : Windows)
      if (entry.second->Pending()) windows.push_back(entry.second);
    if (windows.empty()) break;
    for (TTestWindow* window : windows) window->PaintPending();
  }
  if (!FramePresented) return;
  // Taken out before running, so that an action which itself causes paints to be processed does
  // not start the same list again.
  const auto waiting = std::move(WaitingForFirstFrame);
  WaitingForFirstFrame.clear();
  for (const auto& action : waiting) action();
}

// ---- Reading ----

const TBitmap& TTestHost::Screen(const TForm& form) const { return Window(form).Screen; }

int TTestHost::FrameCount(const TForm& form) const { return Window(form).FrameCount; }

// The reference follows the living window: the list grows with later frames and goes with the
// window.
const std::vector<TRect>& TTestHost::RenderedAreas(const TForm& form) const { return Window(form).RenderedAreas; }

TColor TTestHost::ScreenPixel(const TForm& form, int x, int y) const {
  return static_cast<TColor>(PixelToColor(Window(form).Screen.Row(y)[x]));
}

bool TTestHost::IsShowing(const TForm& form) const { return Window(form).Visible; }

bool TTestHost::IsMinimized(const TForm& form) const { return Window(form).Minimized; }

const TForm* TTestHost::ModalOwner(const TForm& form) const { return Window(form).ModalOwner; }

bool TTestHost::HasTaskbarButton(const TForm& form) const { return Window(form).TaskbarButton; }

TPoint TTestHost::WindowOrigin(const TForm& form) const { return Window(form).Origin; }

std::vector<TTrayIconState> TTestHost::TrayIcons() const {
  std::vector<TTrayIconState> states;
  // Copies, in order of creation and with hidden icons included, so the result outlives the icons.
  for (const TTestTrayIcon* icon : Icons) states.push_back(icon->State);
  return states;
}

std::string TTestHost::WindowCaption(const TForm& form) const { return Window(form).Caption; }

std::string TTestHost::WindowIcon(const TForm& form) const { return Window(form).Icon; }

// ---- THost ----

void TTestHost::RunMessageLoop() { ProcessPendingPaints(); }

void TTestHost::QuitMessageLoop() { LoopQuit = true; }

void TTestHost::RunModalLoop(TForm& form) {
  // Painted first, so that the driver finds the modal form already on the screen.
  ProcessPendingPaints();
  if (!ModalDriver) return;
  // A copy, because the driver may replace or clear ModalDriver while it runs.
  const auto driver = ModalDriver;
  driver(form);
}

// Nothing to stop: RunModalLoop returns when its driver does.
void TTestHost::EndModalLoop(TForm&) {}

void TTestHost::AfterFirstFrame(std::function<void()> action) {
  // Once a frame has been presented the action runs at once, inside this call; before that it
  // waits for ProcessPendingPaints.
  if (FramePresented) return action();
  WaitingForFirstFrame.push_back(std::move(action));
}

void TTestHost::ShowErrorBox(const std::string& caption, const std::string& text) {
  MessageBoxes.push_back({caption, text});
}
