// A top-level window: caption, client area, its windowless controls in stacking order, and one
// back buffer that every paint renders into and the host presents in one piece.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/TAccessible.h"
#include "platform/TBitmap.h"
#include "platform/TComponent.h"
#include "platform/TFont.h"
#include "platform/TTypes.h"

class TCanvas;
class TControl;
class TWindowPeer;

enum TFormBorderStyle { bsNone, bsSizeable, bsSingle };
enum TFormPosition { poDesigned, poScreenCenter };
enum TWindowState { wsNormal, wsMinimized };

using TKeyEvent = std::function<void(TObject* Sender, TVirtualKey& Key, TShiftState Shift)>;

struct TBorderIcons {
  bool SystemMenu = true;
  bool Minimize = true;
  bool Maximize = true;
  friend bool operator==(const TBorderIcons&, const TBorderIcons&) = default;
};

class TForm : public TComponent {
public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  // Runs once the constructor has built every component: the creation handler.
  void AfterConstruction();

  // Design settings.
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);
  int ClientWidth() const { return FClientWidth; }
  int ClientHeight() const { return FClientHeight; }
  void SetClientSize(int width, int height);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle value);
  const TBorderIcons& BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(const TBorderIcons& value);
  TFormPosition Position = poDesigned;
  bool StayOnTop() const { return FStayOnTop; }
  void SetStayOnTop(bool value);
  // The program icon, from the compiled-in pictures NAME-16.png up to NAME-48.png.
  void SetIcon(const std::string& name);

  // Setting the colour repaints only when it changes.
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  // Controls that follow the form's font take every change.
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& value);
  // Every paint goes through the back buffer; the flag is kept for the form's design only.
  bool DoubleBuffered = false;

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnPaint;
  // The desktop minimised the window (its minimise box, or the program asking).
  TNotifyEvent OnMinimize;
  // A key went down while the window had the keyboard; a handler may set Key to 0 to eat it.
  TKeyEvent OnKeyDown;

  // The surface of the paint in progress; only valid inside OnPaint.
  TCanvas& Canvas() const;

  // Showing and closing.
  bool Visible() const { return FVisible; }
  void Show();
  void Hide();
  void SetVisible(bool value) { value ? Show() : Hide(); }
  // Returns when the form closes; meanwhile the other forms take no input, but for popups.
  void ShowModal();
  // The main form ends the program; any other form is hidden and can be shown again.
  void Close();
  // Puts the client area's top left corner at a screen point.
  void MoveClientTo(TPoint screen);
  void Minimize();
  void Restore();
  TWindowState WindowState() const;
  void BringToFront();
  bool ShowInTaskbar() const { return FShowInTaskbar; }
  void SetShowInTaskbar(bool value);

  // Repaint renders now and presents before returning; Invalidate asks for a later paint.
  void Repaint();
  void RepaintArea(const TRect& area);
  void Invalidate();
  void InvalidateArea(const TRect& area);

  // The controls on the form, bottom of the stack first.
  const std::vector<TControl*>& Controls() const { return FControls; }
  // Screen position of the client area's top left corner.
  TPoint ClientOrigin() const;
  // A frameless popup (a menu) that closes on a press outside it or on Escape.
  virtual bool IsPopup() const { return false; }

  // ---- Keyboard focus ----
  // The button Tab and Shift+Tab reached, which Enter and Space press; none until the first Tab,
  // so that nobody who only uses the mouse sees a focus cue. A button that hides or is disabled
  // gives the focus up.
  TControl* FocusedControl() const { return FFocusedControl; }
  void ReleaseFocus(TControl& control);

  // ---- What assistive technologies are told ----
  // The main form is a frame, the others dialogs; popups say what they are.
  virtual TAccessibleRole AccessibleRole() const;
  // Read when asked and never announced: what the form alone draws (a countdown).
  virtual std::string AccessibleDescription() const { return {}; }
  // The controls in the tree: the visible ones that have a role, bottom of the stack first.
  std::vector<TControl*> AccessibleChildren() const;
  // A control's action, as a click: refused while another form is modal, or when the control
  // is hidden or disabled; then the control's click handler runs. Returns whether it ran.
  bool PressControl(TControl& control);

  // ---- For the hosts ----
  TWindowPeer& Peer() const { return *FPeer; }
  // The back buffer, in the screen's device pixels: the client size times the scale, rounded up.
  const TBitmap& Buffer() const { return BackBuffer; }
  const TDeviceScale& Scale() const { return BackBuffer.Scale; }
  // The window's screen has another scale: the buffer is made anew and all of it is to be
  // painted again.
  void SetScale(double factor);
  // Renders area (client pixels) into the back buffer: background, OnPaint, visible controls.
  void Render(const TRect& area);
  // A press at a client point, with its screen point and the time of the event (ms): the form
  // tells clicks from double clicks by the host's interval and reach.
  void HandleMouseDown(TMouseButton button, TShiftState shift, TPoint client, TPoint screen, std::int64_t timeMs);
  void HandleMouseMove(TShiftState shift, int x, int y);
  void HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void HandleKeyDown(TVirtualKey key, TShiftState shift);
  // The title bar's close box or the system menu's close.
  void HandleCloseRequest();
  // The window was minimised.
  void HandleMinimized();
  // The desktop made the window the active one.
  void HandleActivated();
  // The pointer rests at a client point: the hint of the control there becomes the tooltip.
  void HandleHintRequest(TPoint client);

  // ---- For the controls ----
  void InsertControl(TControl& control);
  void RemoveControl(TControl& control);

protected:
  virtual void DoCreate();
  // The pointer moved over the form where no control takes it; beyond its edges too, while a
  // popup holds the pointer.
  virtual void MouseMove(TShiftState, int, int) {}
  virtual void DoShow();
  virtual void DoHide();

private:
  bool AcceptsInput() const;
  // Input the form cannot take while another is modal shows the user where to go instead.
  bool PassesInputToModalForm() const;
  TRect ScreenBounds() const;
  bool IsDoubleClick(TMouseButton button, TPoint screen, std::int64_t timeMs) const;
  struct TPressEvent {
    TMouseButton Button;
    TShiftState Shift;
    std::int64_t Time;
  };
  static bool ClosePopupsOutside(TPoint screen, const TPressEvent& press);
  bool PassMoveToOlderPopup(TShiftState shift, TPoint client);
  TControl* ControlAt(TPoint point) const;
  // The tooltip text at a client point, empty for none.
  std::string HintAt(TPoint point) const;
  void PaintForm(const TRect& area);
  void PaintControl(TControl& control, const TRect& area);
  // Tab (step 1) or Shift+Tab (step -1): the next button in stacking order, round the end.
  void MoveFocus(int step);
  void SetFocusedControl(TControl* control);

  void MakeBackBuffer(TDeviceScale scale);

  std::unique_ptr<TWindowPeer> FPeer;
  int FClientWidth = 0;
  int FClientHeight = 0;
  TBitmap BackBuffer;
  std::string FCaption;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons;
  bool FStayOnTop = false;
  TColor FColor = clBtnFace;
  TFont FFont;
  bool FVisible = false;
  bool FShowInTaskbar = true;
  std::vector<TControl*> FControls;
  TControl* CaptureControl = nullptr;  // holds the left press until its release
  TControl* FFocusedControl = nullptr;
  bool ClickPending = false;           // a left press that may still become a click
  // The last press, to tell the second press of a double click.
  struct TPress {
    TMouseButton Button = mbLeft;
    TPoint Screen;
    std::int64_t Time = 0;  // ms
    bool WasDouble = false;
  };
  std::optional<TPress> LastPress;
  TForm* ModalPrevious = nullptr;      // the modal form this one's showing interrupted
  TCanvas* PaintCanvas = nullptr;
};

// Where a window of outer size, frame included, stands centred on the work area: its top left
// corner. Along an axis where it is larger than the work area it starts where the area starts,
// so that the title bar stays on the screen and can be reached.
TPoint PlaceCentred(TSize outer, const TRect& workArea);
