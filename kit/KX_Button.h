// The kit's push button: a windowless control with gradient faces and a thin border with cut
// corners, a hover look found by polling the pointer, a pressed look, and a centred image and
// caption.
#pragma once

#include <cstdint>
#include <string>

#include "platform/controls/TPaintBox.h"

class TImageList;
class TKX_Variables;
class TTimer;

// The platform lays out no controls by alignment; the button only answers that it is not aligned.
enum TAlign : std::uint8_t { alNone };

class TKX_Button : public TPaintBox {
public:
  // 75 by 25, hover polling running.
  explicit TKX_Button(TComponent* owner);
  ~TKX_Button() override;

  // ---- Properties; every setter repaints at once, even when the value is the same ----
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);
  // A flat button draws no face at rest.
  bool Flat() const { return FFlat; }
  void SetFlat(bool value);
  // Not owned: the list must outlive the button or be taken away first.
  TImageList* ImageList() const { return FImageList; }
  // Taking a list away, or giving one too short for ImageIndex, resets ImageIndex to -1.
  void SetImageList(TImageList* value);
  // Negative: no image. Not range checked here; a paint resets an index the list lacks.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  // Not owned: the theme component to paint with instead of the palette.
  TKX_Variables* Variables() const { return FVariables; }
  void SetVariables(TKX_Variables* value);

  // The base control's alignment and colour cannot be used on a button: these always read as
  // not aligned, colour 0 and no parent colour. The paint still takes its background from the
  // form, as every control does.
  TAlign Align() const { return alNone; }
  TColor Color() const { return 0; }
  bool ParentColor() const { return false; }

  // ---- State ----
  // The pointer was over the button at the last poll.
  bool Hovered() const { return FHovered; }
  // A mouse button went down on the button and has not come up yet.
  bool Pressed() const { return FPressed; }

  // ---- Events ----
  // Fired after the button's own handling, with the button as Sender. OnPaint, inherited, is
  // fired at the end of every paint, so a handler draws over the finished face.
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;

  // A push button named by its caption, or by its hint when it has none; pressed while held.
  std::string AccessibleName() const override;
  TAccessibleStates AccessibleStates() const override;

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

protected:
  void Paint() override;

private:
  // The hover timer's tick: compares the pointer with the button's rectangle and repaints only
  // when the answer changes.
  void PollHover();

  std::string FCaption;
  bool FFlat = false;
  // A 1 ms interval asks for the shortest period the platform allows.
  TTimer& HoverTimer;
  bool FHovered = false;
  bool FPressed = false;
  TImageList* FImageList = nullptr;
  int FImageIndex = -1;
  TKX_Variables* FVariables = nullptr;
};
