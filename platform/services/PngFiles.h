// Pictures: the compiled-in assets (PNG, and SVG for screens above 1x), and saving a buffer for the screens tool and tests.
#pragma once

#include <string>

#include "platform/TBitmap.h"

// The compiled-in picture assets/NAME as premultiplied 0xAARRGGBB; empty when there is none.
TBitmap LoadPngAsset(const std::string& name);
// The PNG picture assets/NAME for a screen of the given scale: at 1x that PNG; above, drawn
// afresh from its vector source beside it (fish.svg for fish.png) at the device's size, so that
// its edges are as fine as the screen's pixels. A picture without a vector source is the PNG.
// Empty when there is none.
TBitmap LoadPictureAsset(const std::string& name, const TDeviceScale& scale);
// Writes bitmap to path as an opaque PNG; false when it cannot be written.
bool SavePng(const TBitmap& bitmap, const std::string& path);
