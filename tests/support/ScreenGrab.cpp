/*
 * Copies part of a form's window out of the test host and compares it with an expected picture,
 * which is either a second bitmap or a function giving the colour at each point. Both kinds become
 * a function from (x, y) to a raw pixel, so one loop does every comparison. ScreenShows chains the
 * steps: grab the area, match it, then put the area's size and place in front of a failure
 * message. The expectation's coordinates count from the area's top left, not the window's.
 */
#include "tests/support/ScreenGrab.h"

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>

#include "platform/test/TTestHost.h"

namespace {

// Enough to see the pattern of a fault without a screenful of pixels.
constexpr int ReportedPixels = 3;

// A pixel as the colour the tests speak in, with its alpha only where it is not opaque.
std::string DescribePixel(std::uint32_t pixel) {
  std::ostringstream text;
  text << "0x" << std::hex << std::uppercase << std::setfill('0') << std::setw(8) << PixelToColor(pixel);
  // The shift leaves the top byte, so 0x80FFFFFF gives an alpha of 80. Hex and the zero fill are
  // still set on the stream, but a width lasts for one output only and has to be set again.
  if (pixel >> 24 != 0xFF) text << " (alpha 0x" << std::setw(2) << (pixel >> 24) << ")";
  return text.str();
}

// Compares whole pixels, alpha included, so that a picture with a stray transparent pixel
// differs even where its colour is right.
testing::AssertionResult ComparePixels(const TBitmap& shown, const std::function<std::uint32_t(int, int)>& expected) {
  int misses = 0;
  std::ostringstream first;
  for (int y = 0; y < shown.Height; ++y) {
    for (int x = 0; x < shown.Width; ++x) {
      const std::uint32_t want = expected(x, y);
      const std::uint32_t got = shown.Row(y)[x];
      // A mismatch is counted before the limit is tested, so 50 differing pixels are reported as
      // 50 with the first three described.
      if (got != want && ++misses <= ReportedPixels)
        first << " (" << x << ", " << y << ") shows " << DescribePixel(got) << " for " << DescribePixel(want) << ";";
    }
  }
  if (misses == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << misses << " pixels differ, first:" << first.str();
}

std::string DescribeArea(const TRect& area) {
  std::ostringstream text;
  text << "the " << area.Width() << " by " << area.Height() << " area at (" << area.Left << ", " << area.Top << ")";
  return text.str();
}

testing::AssertionResult InArea(const TRect& area, const testing::AssertionResult& result) {
  if (result) return result;
  return testing::AssertionFailure() << DescribeArea(area) << ": " << result.message();
}

}  // namespace

TBitmap GrabScreen(const TTestHost& host, const TForm& form, const TRect& area) {
  const TBitmap& screen = host.Screen(form);
  // Clipping changes an area that reaches outside: in a window 200 wide, 150 to 250 becomes 150 to
  // 200. Without this check the row copy would read past the pixels.
  if (area.Intersect({0, 0, screen.Width, screen.Height}) != area) {
    ADD_FAILURE() << DescribeArea(area) << " is not inside the " << screen.Width << " by " << screen.Height
                  << " window";
    // ADD_FAILURE records the failure but does not leave the function, so the caller still gets a
    // bitmap.
    return {};
  }
  TBitmap copy(area.Width(), area.Height());
  for (int y = 0; y < copy.Height; ++y) {
    const std::uint32_t* row = screen.Row(area.Top + y) + area.Left;
    std::copy(row, row + copy.Width, copy.Row(y));
  }
  return copy;
}

testing::AssertionResult PicturesMatch(const TBitmap& shown, const TBitmap& expected) {
  // The loop runs over the size of shown, so a smaller expected would be read out of bounds.
  if (shown.Width != expected.Width || shown.Height != expected.Height)
    return testing::AssertionFailure() << "the picture is " << shown.Width << " by " << shown.Height << ", expected "
                                       << expected.Width << " by " << expected.Height;
  return ComparePixels(shown, [&](int x, int y) { return expected.Row(y)[x]; });
}

testing::AssertionResult PicturesMatch(const TBitmap& shown, const TPixelModel& expected) {
  return ComparePixels(shown, [&](int x, int y) { return ColorToPixel(static_cast<std::uint32_t>(expected(x, y))); });
}

testing::AssertionResult ScreenShows(const TTestHost& host, const TForm& form, const TRect& area,
                                     const TBitmap& expected) {
  return InArea(area, PicturesMatch(GrabScreen(host, form, area), expected));
}

testing::AssertionResult ScreenShows(const TTestHost& host, const TForm& form, const TRect& area,
                                     const TPixelModel& expected) {
  return InArea(area, PicturesMatch(GrabScreen(host, form, area), expected));
}
