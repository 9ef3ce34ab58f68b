// PNG pictures: the compiled-in assets, and saving a buffer for the screens tool and tests.
#pragma once

#include <string>

#include "platform/TBitmap.h"

// The compiled-in picture assets/NAME as premultiplied 0xAARRGGBB; empty when there is none.
TBitmap LoadPngAsset(const std::string& name);
// Writes bitmap to path as an opaque PNG; false when it cannot be written.
bool SavePng(const TBitmap& bitmap, const std::string& path);
