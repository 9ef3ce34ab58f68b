// Reading back what a form's window shows on the test host, and comparing it with the picture a
// test expects, so that a failure names the pixels that differ instead of dumping two buffers.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/TBitmap.h"
#include "platform/TTypes.h"

class TForm;
class TTestHost;

// The colour (0x00BBGGRR) a picture should have at (x, y), counted from its top left.
using TPixelModel = std::function<TColor(int x, int y)>;

// The rectangle area (client pixels) of what the form's window shows now.
TBitmap GrabScreen(const TTestHost& host, const TForm& form, const TRect& area);

// Pixel for pixel; a failure counts the pixels that differ and names the first few.
testing::AssertionResult PicturesMatch(const TBitmap& shown, const TBitmap& expected);
testing::AssertionResult PicturesMatch(const TBitmap& shown, const TPixelModel& expected);

// The rectangle area of the form's window against a picture of its size, or a model of it.
testing::AssertionResult ScreenShows(const TTestHost& host, const TForm& form, const TRect& area,
                                     const TBitmap& expected);
testing::AssertionResult ScreenShows(const TTestHost& host, const TForm& form, const TRect& area,
                                     const TPixelModel& expected);
