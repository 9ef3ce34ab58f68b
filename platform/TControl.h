// Windowless controls: a rectangle on a form that the form paints in stacking order and to
// which it routes the mouse.
//
// What repaints when set: bounds, visibility, Enabled and the font ask for a paint of the
// control's rectangle (both rectangles when it moves) when the loop is next idle, and only when
// the value changes. Hint and ShowHint paint nothing. A control's own properties (a caption)
// say so where they are declared.
#pragma once

#include <string>

#include "platform/TAccessible.h"
#include "platform/TComponent.h"
#include "platform/TFont.h"
#include "platform/TTypes.h"

class TCanvas;
class TForm;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

class TControl : public TComponent {
public:
  // A control whose owner is a form sits on that form, above the controls created before it.
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TForm* Parent() const { return FParent; }

  // Geometry, in the parent form's client pixels.
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  TRect ClientRect() const { return {0, 0, FWidth, FHeight}; }
  void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
  void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
  void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
  void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
  virtual void SetBounds(int left, int top, int width, int height);

  // A hidden control is neither drawn nor clicked.
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);

  // With ParentFont on, the control follows its form's font; setting a font turns it off.
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& value);
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value);
  // A control's colour follows its form's; the form paints the control's background with it.
  TColor Color() const;

  std::string Hint;
  bool ShowHint = false;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

  // The pointer in the control's pixels, as the desktop last reported it; far outside when it
  // is on no window of the program or the control is on no form.
  TPoint PointerPos() const;

  // Repaint paints the control's rectangle now and presents it before returning; Invalidate
  // asks for a paint when the loop is next idle.
  void Repaint();
  void Invalidate();

  // Called by the form: paints the control on a canvas prepared with its font and colour.
  virtual void PaintTo(TCanvas& canvas);

  // Mouse notifications, in control pixels. The form calls them; controls override them.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void Click();
  virtual void DblClick();

  // The form's font changed: a control that follows it takes the new one.
  void ParentFontChanged(const TFont& font);

  // ---- What assistive technologies are told ----
  // Each kind of control gives its own answers. The program sets the role, name and
  // description where only it knows them (a paint box that draws a chart); the role arNone
  // keeps a control out of the tree, its events and the Tab order.
  virtual TAccessibleRole AccessibleRole() const { return FAccessibleRole; }
  void SetAccessibleRole(TAccessibleRole value) { FAccessibleRole = value; }
  virtual std::string AccessibleName() const { return FAccessibleName; }
  void SetAccessibleName(const std::string& value);
  const std::string& AccessibleDescription() const { return FAccessibleDescription; }
  void SetAccessibleDescription(const std::string& value);
  virtual TAccessibleStates AccessibleStates() const;
  // Tab reaches the visible, enabled push buttons.
  bool CanFocus() const;
  bool Focused() const;

protected:
  virtual void FontChanged() {}
  // Tells the form's window of a change that assistive technologies should hear about.
  void NotifyAccessible(TAccessibleEvent event);

private:
  TForm* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  TFont FFont;
  bool FParentFont = true;
  TAccessibleRole FAccessibleRole = arNone;
  std::string FAccessibleName;
  std::string FAccessibleDescription;
};
