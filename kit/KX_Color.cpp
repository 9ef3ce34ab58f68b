// The theme palette's storage and the kit's colour arithmetic.
#include "kit/KX_Color.h"

#include "platform/SystemColors.h"
#include "platform/TCanvas.h"
#include "platform/TFont.h"
#include "platform/TForm.h"

// constinit: a theme component loaded with a window may write these before main() runs, so
// they must hold their built-in values before any dynamic initialisation.
constinit std::int32_t MenuMarginX = BuiltInPalette.MenuMarginX;
constinit std::int32_t MenuMarginY = BuiltInPalette.MenuMarginY;
constinit std::int32_t SeparatorLeading = BuiltInPalette.SeparatorLeading;
constinit std::int32_t GutterWidth = BuiltInPalette.GutterWidth;
constinit TColor SeparatorBackgroundColor = BuiltInPalette.SeparatorBackgroundColor;
constinit TColor LineColor = BuiltInPalette.LineColor;
constinit TColor SelectionBorderColor = BuiltInPalette.SelectionBorderColor;
constinit TColor GutterColor = BuiltInPalette.GutterColor;
constinit TColor ItemBackgroundColor = BuiltInPalette.ItemBackgroundColor;
constinit TColor ItemSelectedColor = BuiltInPalette.ItemSelectedColor;
constinit TColor FontColor = BuiltInPalette.FontColor;
constinit TColor FontSelectedColor = BuiltInPalette.FontSelectedColor;
constinit TColor FontDisabledColor = BuiltInPalette.FontDisabledColor;
constinit TColor GradientStart1 = BuiltInPalette.GradientStart1;
constinit TColor GradientEnd1 = BuiltInPalette.GradientEnd1;
constinit TColor GradientStart2 = BuiltInPalette.GradientStart2;
constinit TColor GradientEnd2 = BuiltInPalette.GradientEnd2;
constinit TColor GradientStart3 = BuiltInPalette.GradientStart3;
constinit TColor GradientEnd3 = BuiltInPalette.GradientEnd3;
constinit TColor GradientStart4 = BuiltInPalette.GradientStart4;
constinit TColor GradientEnd4 = BuiltInPalette.GradientEnd4;
constinit TColor GradientStart5 = BuiltInPalette.GradientStart5;
constinit TColor GradientEnd5 = BuiltInPalette.GradientEnd5;
constinit TColor GradientStart6 = BuiltInPalette.GradientStart6;
constinit TColor GradientEnd6 = BuiltInPalette.GradientEnd6;
constinit TColor BarColor = BuiltInPalette.BarColor;
constinit TColor FormColor = BuiltInPalette.FormColor;
constinit bool NoVisualStyle = BuiltInPalette.NoVisualStyle;
constinit bool AlwaysHasGutter = BuiltInPalette.AlwaysHasGutter;
constinit std::int32_t CheckedImageIndex = BuiltInPalette.CheckedImageIndex;
constinit bool NoDisabledIcon = BuiltInPalette.NoDisabledIcon;
constinit bool ShowCheckedIcon = BuiltInPalette.ShowCheckedIcon;
constinit TKX_ApplyType DoubleGradient = BuiltInPalette.DoubleGradient;

void WriteBuiltInPalette() {
  MenuMarginX = BuiltInPalette.MenuMarginX;
  MenuMarginY = BuiltInPalette.MenuMarginY;
  SeparatorLeading = BuiltInPalette.SeparatorLeading;
  GutterWidth = BuiltInPalette.GutterWidth;
  SeparatorBackgroundColor = BuiltInPalette.SeparatorBackgroundColor;
  LineColor = BuiltInPalette.LineColor;
  SelectionBorderColor = BuiltInPalette.SelectionBorderColor;
  GutterColor = BuiltInPalette.GutterColor;
  ItemBackgroundColor = BuiltInPalette.ItemBackgroundColor;
  ItemSelectedColor = BuiltInPalette.ItemSelectedColor;
  FontColor = BuiltInPalette.FontColor;
  FontSelectedColor = BuiltInPalette.FontSelectedColor;
  FontDisabledColor = BuiltInPalette.FontDisabledColor;
  GradientStart1 = BuiltInPalette.GradientStart1;
  GradientEnd1 = BuiltInPalette.GradientEnd1;
  GradientStart2 = BuiltInPalette.GradientStart2;
  GradientEnd2 = BuiltInPalette.GradientEnd2;
  GradientStart3 = BuiltInPalette.GradientStart3;
  GradientEnd3 = BuiltInPalette.GradientEnd3;
  GradientStart4 = BuiltInPalette.GradientStart4;
  GradientEnd4 = BuiltInPalette.GradientEnd4;
  GradientStart5 = BuiltInPalette.GradientStart5;
  GradientEnd5 = BuiltInPalette.GradientEnd5;
  GradientStart6 = BuiltInPalette.GradientStart6;
  GradientEnd6 = BuiltInPalette.GradientEnd6;
  BarColor = BuiltInPalette.BarColor;
  FormColor = BuiltInPalette.FormColor;
  NoVisualStyle = BuiltInPalette.NoVisualStyle;
  AlwaysHasGutter = BuiltInPalette.AlwaysHasGutter;
  CheckedImageIndex = BuiltInPalette.CheckedImageIndex;
  NoDisabledIcon = BuiltInPalette.NoDisabledIcon;
  DoubleGradient = BuiltInPalette.DoubleGradient;
}

TColor ResolveColor(TColor Color) {
  if (Color >= 0) return Color;
  return SystemColorValue(Color & 0xFF);
}

namespace {

// One channel (0..255) of a colour: 0 red, 1 green, 2 blue.
int Channel(TColor color, int index) { return (color >> (8 * index)) & 0xFF; }

// The weight of line i of n: the whole part of i / n * 256, which the integer form gives
// exactly for every n. Widened so that tall fills cannot overflow.
std::uint8_t GradientWeight(int i, int n) {
  return static_cast<std::uint8_t>(256 * static_cast<std::int64_t>(i) / n);
}

}  // namespace

TColor BlendColors(TColor ColorA, TColor ColorB, std::uint8_t Weight) {
  const TColor a = ResolveColor(ColorA);
  const TColor b = ResolveColor(ColorB);
  // The two weights add up to 256, so each channel stays within 0..255 and the top byte is 0.
  TColor result = 0;
  for (int index = 0; index < 3; ++index) {
    const int out = (Channel(b, index) * (Weight + 1) + Channel(a, index) * (255 - Weight)) / 256;
    result |= out << (8 * index);
  }
  return result;
}

void GradientFill(TCanvas& Canvas, int X, int Y, int Width, int Height, TColor StartColor, TColor EndColor,
                  bool Vertical) {
  const int n = Vertical ? Height : Width;
  for (int i = 0; i < n; ++i) {
    Canvas.Pen.Color = BlendColors(StartColor, EndColor, GradientWeight(i, n));
    if (Vertical) {
      Canvas.MoveTo(X, Y + i);
      Canvas.LineTo(X + Width, Y + i);
    } else {
      Canvas.MoveTo(X + i, Y);
      Canvas.LineTo(X + i, Y + Height);
    }
  }
}

void ApplyFormTheme(TForm& Form) {
  Form.SetColor(FormColor);
  // One font change carries both the face and the colour to the controls that follow the form.
  TFont font = Form.Font();
  font.Name = "Tahoma";
  font.Color = FontColor;
  Form.SetFont(font);
  Form.DoubleBuffered = true;
  Form.Repaint();
}
