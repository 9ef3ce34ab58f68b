// The theme palette's storage and the kit's colour arithmetic.
#include "kit/KX_Color.h"

#include "platform/SystemColors.h"
#include "platform/TCanvas.h"
#include "platform/TFont.h"
#include "platform/TForm.h"

// constinit: a theme component loaded with a window may write these before main() runs, so
// they must hold their built-in values before any dynamic initialisation.
#define KX_DEFINE_PALETTE_ENTRY(Type, Name, BuiltIn) constinit Type Name = BuiltInPalette.Name;
KX_PALETTE_ENTRIES(KX_DEFINE_PALETTE_ENTRY, KX_DEFINE_PALETTE_ENTRY)
#undef KX_DEFINE_PALETTE_ENTRY

void WriteBuiltInPalette() {
#define KX_WRITE_BUILT_IN(Type, Name, BuiltIn) Name = BuiltInPalette.Name;
  KX_PALETTE_ENTRIES(KX_WRITE_BUILT_IN, KX_NOT_MIRRORED)
#undef KX_WRITE_BUILT_IN
}

TColor ResolveColor(TColor Color) { return PlainColor(Color); }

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
                  TGradientDirection Direction) {
  const bool Vertical = Direction == TGradientDirection::Vertical;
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
