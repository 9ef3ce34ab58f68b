/*
 * Keeps a control's bounds, visibility, enabled state, font and accessible texts, and passes the
 * effects of a change on to the form it sits on. Setters for bounds, visibility, enabled state and
 * accessible texts return early when nothing changes; otherwise they store the value before asking
 * the form for a paint or sending an accessibility event. Without a parent form, painting, focus
 * and notification do nothing, but changes of bounds or visibility still go through Application,
 * which must exist by then.
 */
#include "platform/TControl.h"

#include "platform/TApplication.h"
#include "platform/TCanvas.h"
#include "platform/TForm.h"
#include "platform/THost.h"
#include "platform/TWindowPeer.h"

// An owner that is null or not a form leaves FParent null. The form's font is copied straight into
// FFont because a virtual FontChanged called here would not reach a derived class. InsertControl
// likewise receives a control whose derived part is not yet built.
TControl::TControl(TComponent* owner) : TComponent(owner), FParent(dynamic_cast<TForm*>(owner)) {
  if (FParent != nullptr) {
    FFont = FParent->Font();
    FParent->InsertControl(*this);
  }
}

// Derived parts are already gone here, so virtual calls made on this control during RemoveControl
// reach TControl's own versions.
TControl::~TControl() {
  if (FParent != nullptr) FParent->RemoveControl(*this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  const TRect before = BoundsRect();
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  if (before == BoundsRect()) return;
  Application->HoverSceneChanged();
  if (FParent != nullptr && FVisible) {
    FParent->InvalidateArea(before);
    FParent->InvalidateArea(BoundsRect());
  }
}

void TControl::SetVisible(bool value) {
  if (FVisible == value) return;
  if (!value && FParent != nullptr) FParent->ReleaseFocus(*this);
  FVisible = value;
  Application->HoverSceneChanged();
  // Invalidate would skip a control that has just been hidden, so the form is asked directly to
  // repaint the area it leaves.
  if (FParent != nullptr) FParent->InvalidateArea(BoundsRect());
  NotifyAccessible(value ? aeShow : aeHide);
}

void TControl::SetEnabled(bool value) {
  if (FEnabled == value) return;
  if (!value && FParent != nullptr) FParent->ReleaseFocus(*this);
  FEnabled = value;
  Invalidate();
  NotifyAccessible(aeStateChange);
}

void TControl::SetFont(const TFont& value) {
  FParentFont = false;
  FFont = value;
  FontChanged();
  Invalidate();
}

void TControl::SetParentFont(bool value) {
  // The flag is set first because ParentFontChanged ignores the font while it is off. Turning it
  // off keeps the current font.
  FParentFont = value;
  if (value && FParent != nullptr) ParentFontChanged(FParent->Font());
}

void TControl::ParentFontChanged(const TFont& font) {
  if (!FParentFont) return;
  FFont = font;
  FontChanged();
  Invalidate();
}

TColor TControl::Color() const { return FParent != nullptr ? FParent->Color() : clBtnFace; }

TPoint TControl::PointerPos() const {
  // Far enough that no control contains it, and no subtraction below can overflow.
  constexpr TPoint farAway{-1000000, -1000000};
  if (FParent == nullptr) return farAway;
  const TPoint pointer = Application->Host().PointerScreenPos();
  const TPoint origin = FParent->ClientOrigin();
  // Screen to client to control: pointer X 500, client origin 300 and FLeft 120 give 80.
  return {pointer.X - origin.X - FLeft, pointer.Y - origin.Y - FTop};
}

void TControl::Repaint() {
  if (FParent != nullptr && FVisible) FParent->RepaintArea(BoundsRect());
}

void TControl::Invalidate() {
  if (FParent != nullptr && FVisible) FParent->InvalidateArea(BoundsRect());
}

void TControl::PaintTo(TCanvas&) {}

void TControl::MouseDown(TMouseButton, TShiftState, int, int) {}
void TControl::MouseMove(TShiftState, int, int) {}
void TControl::MouseUp(TMouseButton, TShiftState, int, int) {}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

// ---- Accessibility ----

void TControl::SetAccessibleName(const std::string& value) {
  if (FAccessibleName == value) return;
  FAccessibleName = value;
  NotifyAccessible(aeNameChange);
}

void TControl::SetAccessibleDescription(const std::string& value) {
  if (FAccessibleDescription == value) return;
  FAccessibleDescription = value;
  NotifyAccessible(aeDescriptionChange);
}

TAccessibleStates TControl::AccessibleStates() const {
  TAccessibleStates states = 0;
  if (FVisible) states |= asVisible;
  // A visible control on a hidden form has asVisible but not asShowing.
  if (FVisible && FParent != nullptr && FParent->Visible()) states |= asShowing;
  if (FEnabled) states |= asEnabled;
  if (CanFocus()) states |= asFocusable;
  if (Focused()) states |= asFocused;
  return states;
}

bool TControl::CanFocus() const { return FVisible && FEnabled && AccessibleRole() == arPushButton; }

bool TControl::Focused() const { return FParent != nullptr && FParent->FocusedControl() == this; }

// A hidden control's changes are not news: it is not in the tree. Its hiding is, and is sent
// once it is hidden. Nothing on a hidden form is news either: the form's showing is, and the
// desktop announces that.
void TControl::NotifyAccessible(TAccessibleEvent event) {
  if (FParent == nullptr || !FParent->Visible() || AccessibleRole() == arNone) return;
  if (!FVisible && event != aeHide) return;
  FParent->Peer().NotifyAccessible(*this, event);
}
