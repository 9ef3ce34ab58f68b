// A font as the controls ask for it: a face name, an em height in pixels at 96 dpi, style and colour.
#pragma once

#include <string>
#include <tuple>

#include "platform/TTypes.h"

struct TFont {
  std::string Name = "Tahoma";
  int Height = 11;  // em height in pixels, without internal leading
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  TColor Color = clWindowText;

  friend bool operator==(const TFont&, const TFont&) = default;
};

// What of a font shapes its text (everything but its colour), as a key for what is kept of it.
using TFontShape = std::tuple<std::string, int, bool, bool, bool>;
inline TFontShape ShapeOf(const TFont& font) { return {font.Name, font.Height, font.Bold, font.Italic, font.Underline}; }
