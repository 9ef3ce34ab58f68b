/*
 * Builds the menu font afresh from constants, asking the desktop nothing.
 */
#include "platform/SystemFonts.h"

TFont SystemMenuFont() { return TFont{.Name = "Tahoma", .Height = 11, .Color = clMenuText}; }
