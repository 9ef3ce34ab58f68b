// The kit's theme palette, the program-wide look-and-feel values that every kit element reads
// when it paints, and the colour functions the kit and the windows share.
#pragma once

#include <cstdint>

#include "platform/TTypes.h"

class TCanvas;
class TForm;

// In which button states the face is a two-part gradient.
enum TKX_ApplyType : std::uint8_t { kxApplyNever, kxApplyHover, kxApplyAlwaysButDown, kxApplyAlways };

// ---- The palette ----

// Every palette entry in declaration order, as (type, name, built-in value): Mirrored(...) for
// the entries the theme component has a property for, Own(...) for the one it has not. The
// struct, the globals, writing the built-in values back and the theme component's properties
// are all made from this one list, so an entry cannot be half wired.
#define KX_PALETTE_ENTRIES(Mirrored, Own)                \
  Mirrored(std::int32_t, MenuMarginX, 4)                 \
  Mirrored(std::int32_t, MenuMarginY, 2)                 \
  Mirrored(std::int32_t, SeparatorLeading, 6)            \
  Mirrored(std::int32_t, GutterWidth, 26)                \
  Mirrored(TColor, SeparatorBackgroundColor, 0x00EEE7DD) \
  Mirrored(TColor, LineColor, 0x00C5C5C5)                \
  Mirrored(TColor, SelectionBorderColor, 0x00C5C5C5)     \
  Mirrored(TColor, GutterColor, 0x00EEEEE9)              \
  Mirrored(TColor, ItemBackgroundColor, 0x00FAFAFA)      \
  Mirrored(TColor, ItemSelectedColor, 0x00E6D5CB)        \
  Mirrored(TColor, FontColor, 0x006E1500)                \
  Mirrored(TColor, FontSelectedColor, 0x006E1500)        \
  Mirrored(TColor, FontDisabledColor, 0x00D8C5B5)        \
  Mirrored(TColor, GradientStart1, 0x00EFE8E4)           \
  Mirrored(TColor, GradientEnd1, 0x00DEC5B8)             \
  Mirrored(TColor, GradientStart2, 0x00D8BAAB)           \
  Mirrored(TColor, GradientEnd2, 0x00EFE8E4)             \
  Mirrored(TColor, GradientStart3, 0x00FAFAFA)           \
  Mirrored(TColor, GradientEnd3, 0x00E5E0E5)             \
  Mirrored(TColor, GradientStart4, 0x00E5E0E5)           \
  Mirrored(TColor, GradientEnd4, 0x00FAFAFA)             \
  Mirrored(TColor, GradientStart5, 0x00DEC5B8)           \
  Mirrored(TColor, GradientEnd5, 0x00EFE8E4)             \
  Mirrored(TColor, GradientStart6, 0x00EFE8E4)           \
  Mirrored(TColor, GradientEnd6, 0x00EFE4DE)             \
  Mirrored(TColor, BarColor, 0x00EFE8E4)                 \
  Mirrored(TColor, FormColor, 0x00EFE8E4)                \
  Mirrored(bool, NoVisualStyle, false)                   \
  Mirrored(bool, AlwaysHasGutter, true)                  \
  Mirrored(std::int32_t, CheckedImageIndex, -1)          \
  Mirrored(bool, NoDisabledIcon, false)                  \
  Own(bool, ShowCheckedIcon, false)                      \
  Mirrored(TKX_ApplyType, DoubleGradient, kxApplyHover)

// For a list walk that leaves out the entry without a property.
#define KX_NOT_MIRRORED(Type, Name, BuiltIn)

// The palette's values as one set: the built-in ones, or a theme component's.
struct TKX_Palette {
#define KX_PALETTE_FIELD(Type, Name, BuiltIn) Type Name = BuiltIn;
  KX_PALETTE_ENTRIES(KX_PALETTE_FIELD, KX_PALETTE_FIELD)
#undef KX_PALETTE_FIELD
};

inline constexpr TKX_Palette BuiltInPalette{};

// The program-wide palette that every kit element reads when it paints. CheckedImageIndex:
// negative draws a line-drawn tick.
#define KX_DECLARE_PALETTE_ENTRY(Type, Name, BuiltIn) extern Type Name;
KX_PALETTE_ENTRIES(KX_DECLARE_PALETTE_ENTRY, KX_DECLARE_PALETTE_ENTRY)
#undef KX_DECLARE_PALETTE_ENTRY

// Sets every entry that the theme component mirrors back to its built-in value; all but
// ShowCheckedIcon, which only its built-in value ever sets.
void WriteBuiltInPalette();

// ---- Colour functions ----

// A plain 0x00BBGGRR colour; a system colour is looked up by its low byte.
TColor ResolveColor(TColor Color);
// Weight 0 leans to ColorA (still 1/256 of ColorB), 255 gives ColorB exactly.
TColor BlendColors(TColor ColorA, TColor ColorB, std::uint8_t Weight);
// Vertical: the colour changes from row to row, each row one horizontal pen line; Horizontal:
// from column to column.
enum class TGradientDirection : bool { Horizontal, Vertical };
// One pen line per row or column, StartColor first; sets only the pen colour and leaves the pen
// at the last line's end point.
void GradientFill(TCanvas& Canvas, int X, int Y, int Width, int Height, TColor StartColor, TColor EndColor,
                  TGradientDirection Direction);
// The palette's background, the kit's font face and font colour, then an immediate repaint.
void ApplyFormTheme(TForm& Form);
