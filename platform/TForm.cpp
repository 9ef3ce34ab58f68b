#include "platform/TForm.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "platform/TApplication.h"
#include "platform/TCanvas.h"
#include "platform/TControl.h"
#include "platform/THost.h"
#include "platform/TWindowPeer.h"

TForm::TForm(TComponent* owner) : TComponent(owner), FPeer(Application->Host().CreateWindowPeer(*this)) {}

TForm::~TForm() {
  if (Application->ModalForm() == this) Application->SetModalForm(ModalPrevious);
  Application->RemovePopup(*this);
  DestroyComponents();
}

void TForm::AfterConstruction() {
  Application->Dispatch([this] { DoCreate(); });
}

void TForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TForm::DoHide() {
  if (OnHide) OnHide(this);
}

// ---- Design settings ----

void TForm::SetCaption(const std::string& value) {
  FCaption = value;
  FPeer->SetCaption(value);
}

void TForm::SetClientSize(int width, int height) {
  FClientWidth = width;
  FClientHeight = height;
  MakeBackBuffer(Scale());
  FPeer->UpdateFrame();
  Invalidate();
}

void TForm::SetScale(double factor) {
  if (factor == Scale().Factor) return;
  MakeBackBuffer({factor});
  FPeer->UpdateFrame();
  Invalidate();
}

void TForm::MakeBackBuffer(TDeviceScale scale) {
  BackBuffer = TBitmap(scale.BufferSize(FClientWidth), scale.BufferSize(FClientHeight), ColorToPixel(0));
  BackBuffer.Scale = scale;
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
  FBorderStyle = value;
  FPeer->UpdateFrame();
}

void TForm::SetBorderIcons(const TBorderIcons& value) {
  FBorderIcons = value;
  FPeer->UpdateFrame();
}

void TForm::SetStayOnTop(bool value) {
  FStayOnTop = value;
  FPeer->UpdateFrame();
}

void TForm::SetIcon(const std::string& name) { FPeer->SetIcon(name); }

void TForm::SetColor(TColor value) {
  if (FColor == value) return;
  FColor = value;
  Invalidate();
}

void TForm::SetFont(const TFont& value) {
  FFont = value;
  for (TControl* control : FControls) control->ParentFontChanged(value);
  Invalidate();
}

TCanvas& TForm::Canvas() const {
  assert(PaintCanvas != nullptr && "a form's canvas exists only while it paints");
  return *PaintCanvas;
}

// ---- Showing and closing ----

void TForm::Show() {
  if (!FVisible) DoShow();
  FVisible = true;
  if (IsPopup()) Application->AddPopup(*this);
  FPeer->SetVisible(true);
  FPeer->BringToFront();
  Application->HoverSceneChanged();
}

void TForm::Hide() {
  const bool wasVisible = FVisible;
  FVisible = false;
  FPeer->SetVisible(false);
  Application->RemovePopup(*this);
  if (Application->ModalForm() == this) {
    Application->SetModalForm(ModalPrevious);
    ModalPrevious = nullptr;
    FPeer->SetModalOwner(nullptr);
    Application->Host().EndModalLoop(*this);
  }
  if (wasVisible) DoHide();
}

// The desktop is told whose dialog the form is, so that it keeps the form above that window and
// activates the form when that window is clicked.
void TForm::ShowModal() {
  ModalPrevious = Application->ModalForm();
  Application->SetModalForm(this);
  TForm* owner = ModalPrevious != nullptr ? ModalPrevious : Application->MainForm();
  if (owner != nullptr && owner != this) FPeer->SetModalOwner(&owner->Peer());
  Show();
  Application->Host().RunModalLoop(*this);
}

void TForm::Close() {
  Hide();
  if (this == Application->MainForm()) Application->Terminate();
}

void TForm::MoveClientTo(TPoint screen) {
  FPeer->MoveClientTo(screen);
  Application->HoverSceneChanged();
}

TPoint PlaceCentred(TSize outer, const TRect& workArea) {
  const auto centre = [](int begin, int length, int outerLength) {
    return outerLength > length ? begin : begin + (length - outerLength) / 2;
  };
  return {centre(workArea.Left, workArea.Width(), outer.Width), centre(workArea.Top, workArea.Height(), outer.Height)};
}

void TForm::Minimize() { FPeer->Minimize(); }

void TForm::Restore() { FPeer->Restore(); }

TWindowState TForm::WindowState() const { return FPeer->IsMinimized() ? wsMinimized : wsNormal; }

void TForm::BringToFront() { FPeer->BringToFront(); }

void TForm::SetShowInTaskbar(bool value) {
  FShowInTaskbar = value;
  FPeer->SetTaskbarButton(value);
}

// ---- Painting ----

void TForm::Repaint() { RepaintArea({0, 0, ClientWidth(), ClientHeight()}); }

void TForm::RepaintArea(const TRect& area) {
  if (FVisible) FPeer->RepaintNow(area);
}

void TForm::Invalidate() { InvalidateArea({0, 0, ClientWidth(), ClientHeight()}); }

void TForm::InvalidateArea(const TRect& area) {
  if (FVisible) FPeer->Invalidate(area);
}

TPoint TForm::ClientOrigin() const { return FPeer->ClientOrigin(); }

void TForm::Render(const TRect& area) {
  const TRect clip = area.Intersect({0, 0, ClientWidth(), ClientHeight()});
  if (clip.IsEmpty()) return;
  // The form's paint and each control's are handlers of their own: one that fails is reported
  // and the others still paint.
  Application->Dispatch([&] { PaintForm(clip); });
  for (std::size_t i = 0; i < FControls.size(); ++i) {
    TControl& control = *FControls[i];
    if (control.Visible()) Application->Dispatch([&] { PaintControl(control, clip); });
  }
}

void TForm::PaintForm(const TRect& area) {
  TCanvas canvas(BackBuffer, {0, 0}, area);
  canvas.Brush.Color = FColor;
  canvas.FillRect(area);
  canvas.Font = FFont;
  PaintCanvas = &canvas;
  struct TReset {
    TCanvas*& Pointer;
    ~TReset() { Pointer = nullptr; }
  } reset{PaintCanvas};
  if (OnPaint) OnPaint(this);
}

void TForm::PaintControl(TControl& control, const TRect& area) {
  const TRect clip = area.Intersect(control.BoundsRect());
  if (clip.IsEmpty()) return;
  TCanvas canvas(BackBuffer, {control.Left(), control.Top()}, clip);
  canvas.Font = control.Font();
  canvas.Brush.Color = control.Color();
  control.PaintTo(canvas);
}

// ---- Input ----

// Popups stay usable while a form is modal: the tray's menu must work over the about window.
bool TForm::AcceptsInput() const {
  return Application->ModalForm() == nullptr || Application->ModalForm() == this || IsPopup();
}

bool TForm::PassesInputToModalForm() const {
  if (AcceptsInput()) return false;
  Application->BringModalFormForward();
  return true;
}

TRect TForm::ScreenBounds() const {
  const TPoint origin = ClientOrigin();
  return Bounds(origin.X, origin.Y, ClientWidth(), ClientHeight());
}

TControl* TForm::ControlAt(TPoint point) const {
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* control = *it;
    if (control->Visible() && control->Enabled() && control->BoundsRect().Contains(point)) return control;
  }
  return nullptr;
}

bool TForm::IsDoubleClick(TMouseButton button, TPoint screen, std::int64_t timeMs) const {
  if (!LastPress || LastPress->WasDouble || LastPress->Button != button) return false;
  const THost& host = Application->Host();
  const int reach = host.DoubleClickReach();
  return timeMs - LastPress->Time <= host.DoubleClickTimeMs() && std::abs(screen.X - LastPress->Screen.X) <= reach &&
         std::abs(screen.Y - LastPress->Screen.Y) <= reach;
}

// A press outside the newest popup closes it and goes no further, as on every desktop: the
// user only meant to dismiss the menu. A popup beneath (the menu a sub-menu came from) that
// holds the point takes the press instead.
bool TForm::ClosePopupsOutside(TPoint screen, const TPressEvent& press) {
  TForm* top = Application->TopPopup();
  if (top == nullptr || top->ScreenBounds().Contains(screen)) return false;
  top->Close();
  if (TForm* beneath = Application->TopPopup()) {
    const TPoint origin = beneath->ClientOrigin();
    beneath->HandleMouseDown(press.Button, press.Shift, {screen.X - origin.X, screen.Y - origin.Y}, screen, press.Time);
  }
  return true;
}

void TForm::HandleMouseDown(TMouseButton button, TShiftState shift, TPoint client, TPoint screen, std::int64_t timeMs) {
  if (ClosePopupsOutside(screen, {button, shift, timeMs})) return;
  if (PassesInputToModalForm()) return;
  const bool doubleClick = IsDoubleClick(button, screen, timeMs);
  LastPress = TPress{button, screen, timeMs, doubleClick};
  const int x = client.X;
  const int y = client.Y;
  TControl* target = ControlAt(client);
  if (target == nullptr) return;
  if (button == mbLeft) {
    CaptureControl = target;
    ClickPending = !doubleClick;
  }
  // The second press of a double click reports the double click and never becomes a click.
  // Each notification is a handler of its own, so one that fails does not swallow the next.
  if (doubleClick) Application->Dispatch([&] { target->DblClick(); });
  Application->Dispatch(
      [&] { target->MouseDown(button, doubleClick ? shift | ssDouble : shift, x - target->Left(), y - target->Top()); });
}

// With the pointer grabbed, the newest popup is told of moves over the popups beneath it: the
// menu a sub-menu came from takes them as its own, so that the pointer can go back to it.
bool TForm::PassMoveToOlderPopup(TShiftState shift, TPoint client) {
  if (!IsPopup() || CaptureControl != nullptr || Bounds(0, 0, ClientWidth(), ClientHeight()).Contains(client))
    return false;
  const TPoint origin = ClientOrigin();
  const TPoint screen{origin.X + client.X, origin.Y + client.Y};
  TForm* beneath = Application->PopupAt(screen);
  if (beneath == nullptr || beneath == this) return false;
  const TPoint beneathOrigin = beneath->ClientOrigin();
  beneath->HandleMouseMove(shift, screen.X - beneathOrigin.X, screen.Y - beneathOrigin.Y);
  return true;
}

void TForm::HandleMouseMove(TShiftState shift, int x, int y) {
  if (PassMoveToOlderPopup(shift, {x, y})) return;
  if (!AcceptsInput() && CaptureControl == nullptr) return;
  TControl* target = CaptureControl != nullptr ? CaptureControl : ControlAt({x, y});
  if (target != nullptr)
    Application->Dispatch([&] { target->MouseMove(shift, x - target->Left(), y - target->Top()); });
  else
    Application->Dispatch([&] { MouseMove(shift, x, y); });
}

void TForm::HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!AcceptsInput() && CaptureControl == nullptr) return;
  TControl* target = CaptureControl != nullptr ? CaptureControl : ControlAt({x, y});
  const bool click = button == mbLeft && ClickPending;
  if (button == mbLeft) {
    CaptureControl = nullptr;
    ClickPending = false;
  }
  if (target == nullptr) return;
  const int localX = x - target->Left();
  const int localY = y - target->Top();
  if (click && target->ClientRect().Contains({localX, localY})) PressControl(*target);
  Application->Dispatch([&] { target->MouseUp(button, shift, localX, localY); });
}

// A click, Enter on the focused button and an assistive technology's action all come here.
// A control hidden or disabled while the button was held takes no click: what it stood for
// may be over (the game's block vanishes when time is up).
bool TForm::PressControl(TControl& control) {
  if (!AcceptsInput() || !control.Visible() || !control.Enabled()) return false;
  Application->Dispatch([&] { control.Click(); });
  return true;
}

// Tab and the keys that press the focused button are the form's own; every other key, and
// Enter or Space with no button focused, goes to the form's handler.
void TForm::HandleKeyDown(TVirtualKey key, TShiftState shift) {
  if (PassesInputToModalForm()) return;
  if (key == VK_TAB) {
    MoveFocus((shift & ssShift) != 0 ? -1 : 1);
    return;
  }
  if ((key == VK_RETURN || key == VK_SPACE) && FFocusedControl != nullptr) {
    PressControl(*FFocusedControl);
    return;
  }
  Application->Dispatch([&] {
    if (OnKeyDown) OnKeyDown(this, key, shift);
    if (key == VK_ESCAPE && IsPopup()) Close();
  });
}

void TForm::HandleCloseRequest() {
  if (PassesInputToModalForm()) return;
  Application->Dispatch([this] { Close(); });
}

void TForm::HandleMinimized() {
  Application->Dispatch([this] {
    if (OnMinimize) OnMinimize(this);
  });
}

void TForm::HandleActivated() { PassesInputToModalForm(); }

void TForm::HandleHintRequest(TPoint client) {
  const TPoint origin = ClientOrigin();
  Application->Host().ShowToolTip({origin.X + client.X, origin.Y + client.Y}, HintAt(client));
}

std::string TForm::HintAt(TPoint point) const {
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    const TControl* control = *it;
    if (control->Visible() && control->BoundsRect().Contains(point))
      return control->ShowHint ? control->Hint : std::string();
  }
  return {};
}

// ---- Controls ----

void TForm::InsertControl(TControl& control) { FControls.push_back(&control); }

void TForm::RemoveControl(TControl& control) {
  std::erase(FControls, &control);
  FPeer->ControlRemoved(control);
  if (FFocusedControl == &control) FFocusedControl = nullptr;
  if (CaptureControl == &control) {
    CaptureControl = nullptr;
    ClickPending = false;
  }
}

// ---- Keyboard focus ----

void TForm::MoveFocus(int step) {
  const int count = static_cast<int>(FControls.size());
  const auto focused = std::find(FControls.begin(), FControls.end(), FFocusedControl);
  int index = focused == FControls.end() ? (step > 0 ? -1 : count) : static_cast<int>(focused - FControls.begin());
  for (int tries = 0; tries < count; ++tries) {
    index = (index + step + count) % count;
    if (FControls[static_cast<std::size_t>(index)]->CanFocus()) {
      SetFocusedControl(FControls[static_cast<std::size_t>(index)]);
      return;
    }
  }
}

void TForm::ReleaseFocus(TControl& control) {
  if (FFocusedControl == &control) SetFocusedControl(nullptr);
}

// The cue is the button's to draw: the old and the new focus paint again.
void TForm::SetFocusedControl(TControl* control) {
  if (control == FFocusedControl) return;
  TControl* previous = FFocusedControl;
  FFocusedControl = control;
  if (previous != nullptr) previous->Invalidate();
  if (control == nullptr) return;
  control->Invalidate();
  FPeer->NotifyAccessible(*control, aeFocus);
}

// ---- Accessibility ----

TAccessibleRole TForm::AccessibleRole() const { return this == Application->MainForm() ? arFrame : arDialog; }

std::vector<TControl*> TForm::AccessibleChildren() const {
  std::vector<TControl*> children;
  for (TControl* control : FControls)
    if (control->Visible() && control->AccessibleRole() != arNone) children.push_back(control);
  return children;
}
