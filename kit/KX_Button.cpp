// The gradient button: hover polling, the pressed state and the face painting.
#include "kit/KX_Button.h"

#include "kit/KX_Color.h"
#include "kit/KX_Style.h"
#include "kit/KX_Variables.h"
#include "platform/TCanvas.h"
#include "platform/TForm.h"
#include "platform/TTimer.h"
#include "platform/controls/TImageList.h"

namespace {

enum class TFaceParts { One, Two };

struct TFaceColors {
  TColor UpperStart, UpperEnd, LowerStart, LowerEnd;
};

// What the faces depend on besides the theme.
struct TFaceState {
  int Width, Height;
  bool Flat, Hovered, Pressed, Enabled;
  TRect Area() const { return {0, 0, Width, Height}; }
};

// A vertical gradient inside the side edges; a two-part face splits at the truncated half.
void DrawFace(TCanvas& canvas, const TFaceState& state, TFaceParts parts, const TFaceColors& colors) {
  const TRect area = state.Area();
  if (parts == TFaceParts::One) {
    DrawBand(canvas, area, 0, state.Height, colors.UpperStart, colors.UpperEnd);
    return;
  }
  const int half = state.Height / 2;
  DrawBand(canvas, area, 0, half, colors.UpperStart, colors.UpperEnd);
  DrawBand(canvas, area, half, state.Height - half, colors.LowerStart, colors.LowerEnd);
}

// Draws the rest, hover and pressed faces in that order, each over the one before, and returns
// the caption colour they call for.
TColor DrawFaces(TCanvas& canvas, const TFaceState& state, const TKX_Palette& theme) {
  const TKX_ApplyType twoParts = theme.DoubleGradient;
  if (!state.Flat || (theme.NoVisualStyle && state.Hovered && state.Enabled)) {
    if (theme.NoVisualStyle) {
      DrawClassicFrame(canvas, state.Area(), TFrame::Raised);
    } else {
      DrawFace(canvas, state,
               twoParts == kxApplyAlwaysButDown || twoParts == kxApplyAlways ? TFaceParts::Two : TFaceParts::One,
               {theme.GradientStart3, theme.GradientEnd3, theme.GradientStart4, theme.GradientEnd4});
      DrawCutFrame(canvas, state.Area(), theme.LineColor);
    }
  }
  TColor captionColor = theme.FontColor;
  if (state.Hovered && !theme.NoVisualStyle && state.Enabled) {
    DrawFace(canvas, state, twoParts != kxApplyNever ? TFaceParts::Two : TFaceParts::One,
             {theme.GradientStart1, theme.GradientEnd1, theme.GradientStart2, theme.GradientEnd2});
    DrawCutFrame(canvas, state.Area(), theme.SelectionBorderColor);
    captionColor = theme.FontSelectedColor;
  }
  // A disabled button can still be held: it was disabled while the mouse button was down.
  if (state.Pressed && !theme.NoVisualStyle) {
    DrawFace(canvas, state, twoParts == kxApplyAlways ? TFaceParts::Two : TFaceParts::One,
             {theme.GradientStart5, theme.GradientEnd5, theme.GradientStart6, theme.GradientEnd6});
    DrawCutFrame(canvas, state.Area(), theme.SelectionBorderColor);
    captionColor = theme.FontSelectedColor;
  }
  if (state.Pressed && theme.NoVisualStyle && state.Enabled) DrawClassicFrame(canvas, state.Area(), TFrame::Sunken);
  return captionColor;
}

// The classic look writes in the button's own font colour; a disabled button is greyed in the
// theme's way, or the system's under the classic look.
TColor CaptionColor(TColor faceColor, TColor fontColor, bool enabled, const TKX_Look& look) {
  if (!enabled) return look.DisabledText;
  return look.Classic ? fontColor : faceColor;
}

// The ceiling of the half for a positive difference, so an odd leftover pixel goes above.
int ImageTop(int height, int imageHeight) {
  const int difference = height - imageHeight;
  return difference / 2 + (difference > 0 && difference % 2 != 0 ? 1 : 0);
}

}  // namespace

TKX_Button::TKX_Button(TComponent* owner) : TPaintBox(owner), HoverTimer(CreateComponent<TTimer>()) {
  SetBounds(Left(), Top(), 75, 25);
  SetAccessibleRole(arPushButton);
  HoverTimer.SetInterval(1);
  HoverTimer.OnTimer = [this](TObject*) { PollHover(); };
}

TKX_Button::~TKX_Button() { HoverTimer.SetEnabled(false); }

// ---- Properties ----

void TKX_Button::SetCaption(const std::string& value) {
  const bool renamed = FCaption != value;
  FCaption = value;
  Repaint();
  if (renamed) NotifyAccessible(aeNameChange);
}

void TKX_Button::SetFlat(bool value) {
  FFlat = value;
  Repaint();
}

void TKX_Button::SetImageList(TImageList* value) {
  if (value == nullptr || FImageIndex >= value->Count()) FImageIndex = -1;
  FImageList = value;
  Repaint();
}

void TKX_Button::SetImageIndex(int value) {
  FImageIndex = value;
  Repaint();
}

void TKX_Button::SetVariables(TKX_Variables* value) {
  FVariables = value;
  Repaint();
}

// ---- Accessibility ----

std::string TKX_Button::AccessibleName() const { return FCaption.empty() ? Hint : FCaption; }

TAccessibleStates TKX_Button::AccessibleStates() const {
  return TPaintBox::AccessibleStates() | (FPressed ? asPressed : 0);
}

// ---- Pointer ----

void TKX_Button::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  FPressed = true;
  Repaint();
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TKX_Button::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TKX_Button::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  FPressed = false;
  Repaint();
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

// Polled rather than driven by moves: a window gets no move when the pointer leaves it quickly
// or another window covers it, and the hover face must still go away. Between changes of what
// the poll looks at, it would see the same answer, so it sleeps and costs no wake-ups.
void TKX_Button::PollHover() {
  HoverTimer.SleepUntilHoverSceneChanges();
  const bool inside = ClientRect().Contains(PointerPos());
  if (inside == FHovered) return;
  FHovered = inside;
  Repaint();
}

// ---- Painting ----

// The form has already prepared the canvas: the button's font, and a solid brush in the
// window's colour. The base's Paint is not called: its OnPaint would fire before the face.
void TKX_Button::Paint() {
  TCanvas& canvas = Canvas();
  const TKX_Palette theme = ReadThemeValues(FVariables);
  const bool enabled = Enabled();
  const bool listed = FImageIndex >= 0 && FImageList != nullptr;
  int imageOffset = listed && !FCaption.empty() ? FImageList->Width() + theme.MenuMarginX : 0;

  canvas.Pen.Style = psSolid;
  const TColor faceColor = DrawFaces(canvas, {Width(), Height(), FFlat, FHovered, FPressed, enabled}, theme);
  canvas.Font.Color = CaptionColor(faceColor, Font().Color, enabled, LookOf(theme));
  const bool showImage = enabled || !theme.NoDisabledIcon;
  if (!showImage) imageOffset = 0;

  // The faces leave the brush clear; a flat button at rest writes on a box of the window's colour.
  const TSize caption = FCaption.empty() ? TSize{} : canvas.TextExtent(FCaption);
  if (!FCaption.empty())
    canvas.TextOut((Width() - caption.Width + imageOffset) / 2, (Height() - caption.Height) / 2, FCaption);

  if (listed && FImageIndex < FImageList->Count() && showImage) {
    const int x = FCaption.empty() ? (Width() - FImageList->Width()) / 2 : (Width() - caption.Width - imageOffset) / 2;
    FImageList->Draw(canvas, x, ImageTop(Height(), FImageList->Height()), FImageIndex, enabled);
  }
  // No repaint: the index is only forgotten, and the picture already shows no image.
  if (FImageList == nullptr || FImageIndex >= FImageList->Count()) FImageIndex = -1;

  // Inside the border and its cut corners, in the caption's colour, as desktop buttons show it.
  if (Focused()) {
    constexpr int FocusInset = 3;  // pixels from each edge
    canvas.Pen.Color = canvas.Font.Color;
    canvas.DrawFocusRect({FocusInset, FocusInset, Width() - FocusInset, Height() - FocusInset});
  }

  if (OnPaint) OnPaint(this);
}
