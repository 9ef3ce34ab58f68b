// The kit's theme palette, the program-wide look-and-feel values that every kit element reads
// when it paints, and the colour functions the kit and the windows share.
#pragma once

#include <cstdint>

#include "platform/TTypes.h"

class TCanvas;
class TForm;

// In which button states the face is a two-part gradient.
enum TKX_ApplyType : std::uint8_t { kxApplyNever, kxApplyHover, kxApplyAlwaysButDown, kxApplyAlways };

// ---- Built-in palette ----

// The palette's built-in values, kept once here: the globals start from them, and the theme
// component writes them back and uses them as its property defaults.
struct TKX_Palette {
  std::int32_t MenuMarginX = 4;
  std::int32_t MenuMarginY = 2;
  std::int32_t SeparatorLeading = 6;
  std::int32_t GutterWidth = 26;
  TColor SeparatorBackgroundColor = 0x00EEE7DD;
  TColor LineColor = 0x00C5C5C5;
  TColor SelectionBorderColor = 0x00C5C5C5;
  TColor GutterColor = 0x00EEEEE9;
  TColor ItemBackgroundColor = 0x00FAFAFA;
  TColor ItemSelectedColor = 0x00E6D5CB;
  TColor FontColor = 0x006E1500;
  TColor FontSelectedColor = 0x006E1500;
  TColor FontDisabledColor = 0x00D8C5B5;
  TColor GradientStart1 = 0x00EFE8E4;
  TColor GradientEnd1 = 0x00DEC5B8;
  TColor GradientStart2 = 0x00D8BAAB;
  TColor GradientEnd2 = 0x00EFE8E4;
  TColor GradientStart3 = 0x00FAFAFA;
  TColor GradientEnd3 = 0x00E5E0E5;
  TColor GradientStart4 = 0x00E5E0E5;
  TColor GradientEnd4 = 0x00FAFAFA;
  TColor GradientStart5 = 0x00DEC5B8;
  TColor GradientEnd5 = 0x00EFE8E4;
  TColor GradientStart6 = 0x00EFE8E4;
  TColor GradientEnd6 = 0x00EFE4DE;
  TColor BarColor = 0x00EFE8E4;
  TColor FormColor = 0x00EFE8E4;
  bool NoVisualStyle = false;
  bool AlwaysHasGutter = true;
  std::int32_t CheckedImageIndex = -1;  // negative: a line-drawn tick
  bool NoDisabledIcon = false;
  bool ShowCheckedIcon = false;  // no theme component property sets it
  TKX_ApplyType DoubleGradient = kxApplyHover;
};

inline constexpr TKX_Palette BuiltInPalette{};

// Sets every entry that the theme component mirrors back to its built-in value; all but
// ShowCheckedIcon, which only its built-in value ever sets.
void WriteBuiltInPalette();

// ---- The palette ----

extern std::int32_t MenuMarginX;
extern std::int32_t MenuMarginY;
extern std::int32_t SeparatorLeading;
extern std::int32_t GutterWidth;
extern TColor SeparatorBackgroundColor;
extern TColor LineColor;
extern TColor SelectionBorderColor;
extern TColor GutterColor;
extern TColor ItemBackgroundColor;
extern TColor ItemSelectedColor;
extern TColor FontColor;
extern TColor FontSelectedColor;
extern TColor FontDisabledColor;
extern TColor GradientStart1;
extern TColor GradientEnd1;
extern TColor GradientStart2;
extern TColor GradientEnd2;
extern TColor GradientStart3;
extern TColor GradientEnd3;
extern TColor GradientStart4;
extern TColor GradientEnd4;
extern TColor GradientStart5;
extern TColor GradientEnd5;
extern TColor GradientStart6;
extern TColor GradientEnd6;
extern TColor BarColor;
extern TColor FormColor;
extern bool NoVisualStyle;
extern bool AlwaysHasGutter;
extern std::int32_t CheckedImageIndex;
extern bool NoDisabledIcon;
extern bool ShowCheckedIcon;
extern TKX_ApplyType DoubleGradient;

// ---- Colour functions ----

// A plain 0x00BBGGRR colour; a system colour is looked up by its low byte.
TColor ResolveColor(TColor Color);
// Weight 0 leans to ColorA (still 1/256 of ColorB), 255 gives ColorB exactly.
TColor BlendColors(TColor ColorA, TColor ColorB, std::uint8_t Weight);
// One pen line per row (Vertical) or column, StartColor first; sets only the pen colour and
// leaves the pen at the last line's end point.
void GradientFill(TCanvas& Canvas, int X, int Y, int Width, int Height, TColor StartColor, TColor EndColor,
                  bool Vertical);
// The palette's background, the kit's font face and font colour, then an immediate repaint.
void ApplyFormTheme(TForm& Form);
