// Key combinations that menu items show beside their captions.
#pragma once

#include <cstdint>
#include <string>

#include "platform/TTypes.h"

// A key in the low byte and the held modifiers in the top bits; 0 is no shortcut.
using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

TShortCut ShortCut(TVirtualKey key, TShiftState shift);
// The combination as menus write it, modifiers first: "Ctrl+S", "Shift+Ctrl+F1", "Alt+Enter".
// Empty for no shortcut and for a key that has no name.
std::string ShortCutToText(TShortCut shortCut);
