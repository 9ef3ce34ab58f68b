// The platform's table of system colours, by index.
#pragma once

#include "platform/TTypes.h"

// The plain 0x00BBGGRR value of system colour index; 0 for an index the table lacks.
TColor SystemColorValue(int index);

// A plain 0x00BBGGRR colour; a system colour (negative) is looked up by its low byte.
inline TColor PlainColor(TColor color) { return color < 0 ? SystemColorValue(color & 0xFF) : color; }
