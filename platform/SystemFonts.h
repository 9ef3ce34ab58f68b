// The desktop's fonts that the platform's own windows use, fixed as one light desktop theme sets
// them, so that menus measure the same on every machine and in every test.
#pragma once

#include "platform/TFont.h"

// Menus measure and draw their items in it: "Tahoma" at 11 pixels, whose bold line is 13 high.
TFont SystemMenuFont();
