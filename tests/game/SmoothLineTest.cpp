// The score graph's anti-aliased line: the colour mix and the pixels each walk leaves.
#include "game/SmoothLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "platform/TBitmap.h"
#include "platform/TCanvas.h"

namespace {

TEST(MixColors, RoundsEachChannelHalfToEven) {
  struct Case {
    TColor a, b;
    float weight;
    TColor expected;
  };
  const Case cases[] = {
      // The graph's line colour over the window background: green 126.5 and blue 174.5 go down.
      {0x006E1500, 0x00EFE8E4, 0.5f, 0x00AE7E72},
      {0x006E1500, 0x00EFE8E4, 0.25f, 0x00CFB3AB},
      // Red 127.5 goes up to the even 128.
      {0x000000FF, 0x00000000, 0.5f, 0x00000080},
      {0x00000000, 0x00030303, 0.5f, 0x00020202},  // 1.5 goes up to 2
      {0x00000000, 0x00050505, 0.5f, 0x00020202},  // 2.5 goes down to 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.a << " over " << c.b << " at " << c.weight);
    EXPECT_EQ(MixColors(c.a, c.b, c.weight), c.expected);
  }
}

TEST(MixColors, WeightOneGivesAAndZeroGivesBWithTopByteCleared) {
  const std::pair<TColor, TColor> pairs[] = {
      {0x006E1500, 0x00EFE8E4}, {0x00FFFFFF, 0x00000000}, {0x00000000, 0x00FFFFFF}, {0x00123456, 0x00ABCDEF}};
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(testing::Message() << std::hex << a << " and " << b);
    EXPECT_EQ(MixColors(a, b, 1.0f), a);
    EXPECT_EQ(MixColors(a, b, 0.0f), b);
  }
  // Channels are taken as they stand: an off-surface read (all bits set) is not a system colour.
  EXPECT_EQ(MixColors(0x006E1500, static_cast<TColor>(0xFFFFFFFF), 0.0f), 0x00FFFFFF);
  EXPECT_EQ(MixColors(static_cast<TColor>(0xFF123456), 0x00000000, 1.0f), 0x00123456);
}

// Every channel is the mix worked out in double, rounded to the nearest whole number with
// halves to the even one, for any weight the walk makes and any pair of colours.
TEST(MixColors, EachChannelIsTheRoundedMixInDouble) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::uint32_t> colour(0, 0xFFFFFF);
  std::uniform_real_distribution<float> weight(0.0f, 1.0f);
  for (int i = 0; i < 10000; ++i) {
    const auto a = static_cast<TColor>(colour(random)), b = static_cast<TColor>(colour(random));
    // Every fourth weight a multiple of 1/8, where the mixes fall on halves.
    const float w = i % 4 == 0 ? static_cast<float>(random() % 9) / 8 : weight(random);
    TColor expected = 0;
    for (int shift = 0; shift <= 16; shift += 8)
      expected += static_cast<TColor>(std::nearbyint(((a >> shift) & 0xFF) * static_cast<double>(w) +
                                                     ((b >> shift) & 0xFF) * (1.0 - w)))
                  << shift;
    ASSERT_EQ(MixColors(a, b, w), expected) << std::hex << a << " over " << b << " at " << w;
  }
}

constexpr TColor LineColour = 0x006E1500;
constexpr TColor Background = 0x00EFE8E4;
constexpr int SurfaceWidth = 32;
constexpr int SurfaceHeight = 104;

// A surface filled with the background, and what a line leaves on it.
class SmoothLineDrawing : public testing::Test {
protected:
  TBitmap Bitmap{SurfaceWidth, SurfaceHeight, ColorToPixel(Background)};
  TCanvas Surface{Bitmap};

  void ExpectOnlyPixels(const std::map<std::pair<int, int>, float>& weights) {
    for (int y = 0; y < SurfaceHeight; ++y) {
      for (int x = 0; x < SurfaceWidth; ++x) {
        const auto found = weights.find({x, y});
        const TColor expected = found == weights.end() ? Background : MixColors(LineColour, Background, found->second);
        ASSERT_EQ(Surface.GetPixel(x, y), expected) << "at (" << x << ", " << y << ")";
      }
    }
  }
};

TEST_F(SmoothLineDrawing, LeavesTheExpectedPixelsForEachExample) {
  struct Case {
    const char* name;
    float x1, y1, x2, y2;
    std::map<std::pair<int, int>, float> weights;  // pixels that take a share of the colour
  };
  const std::map<std::pair<int, int>, float> horizontal = {
      {{21, 100}, 1.0f}, {{22, 100}, 1.0f}, {{23, 100}, 1.0f}, {{24, 100}, 1.0f}, {{25, 100}, 1.0f}};
  std::map<std::pair<int, int>, float> diagonal;
  for (int k = 0; k <= 8; ++k) diagonal[{20 + k, 100 - k}] = 1.0f;
  const Case cases[] = {
      {"equal endpoints", 20, 100, 20, 100, {}},
      {"both extents below one pixel", 10.2f, 10.2f, 10.9f, 10.7f, {}},
      {"horizontal, forward", 20, 100, 25, 100, horizontal},
      {"horizontal, backward", 25, 100, 20, 100, horizontal},
      {"x major, rising",
       20,
       100,
       24,
       98,
       {{{21, 99}, 0.5f}, {{21, 100}, 0.5f}, {{22, 99}, 1.0f}, {{23, 98}, 0.5f}, {{23, 99}, 0.5f}, {{24, 98}, 1.0f}}},
      {"x major, falling back along the same pixels",
       24,
       98,
       20,
       100,
       {{{21, 99}, 0.5f}, {{21, 100}, 0.5f}, {{22, 99}, 1.0f}, {{23, 98}, 0.5f}, {{23, 99}, 0.5f}, {{24, 98}, 1.0f}}},
      {"equal extents run along y", 20, 100, 29, 91, diagonal},
      // Once found by fuzzing: such lines walked for ever or took whole parts beyond int.
      {"an end far beyond any surface", 20, -1.7e38f, 20, 100, {}},
      {"an end just beyond a million pixels", 20, 100, 1048577, 100, {}},
      {"an infinite end", 20, 100, std::numeric_limits<float>::infinity(), 100, {}},
      {"an end that is not a number", std::numeric_limits<float>::quiet_NaN(), 100, 25, 100, {}},
      {"fractional ends",
       20.5f,
       10.25f,
       23.5f,
       11.0f,
       {{{21, 10}, 0.625f},
        {{21, 11}, 0.375f},
        {{22, 10}, 0.375f},
        {{22, 11}, 0.625f},
        {{23, 10}, 0.125f},
        {{23, 11}, 0.875f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(Bitmap.Pixels.begin(), Bitmap.Pixels.end(), ColorToPixel(Background));
    DrawSmoothLine(LineColour, Surface, c.x1, c.y1, c.x2, c.y2);
    ExpectOnlyPixels(c.weights);
  }
}

TEST_F(SmoothLineDrawing, NeitherUsesNorMovesThePen) {
  Surface.MoveTo(3, 4);
  Surface.Pen.Color = 0x00010203;
  DrawSmoothLine(LineColour, Surface, 20, 100, 24, 98);
  EXPECT_EQ(Surface.PenPos(), (TPoint{3, 4}));
  EXPECT_EQ(Surface.Pen.Color, 0x00010203);
}

// Whatever the slope and direction, a line changes at most the pair of pixels at each whole
// position past its lower major end up to its upper one, and nothing outside its rows.
TEST_F(SmoothLineDrawing, ChangesOnlyThePixelsItVisits) {
  std::mt19937 random(20261217);
  std::uniform_int_distribution<int> column(0, SurfaceWidth - 2);
  std::uniform_int_distribution<int> row(0, SurfaceHeight - 2);
  for (int line = 0; line < 200; ++line) {
    const int x1 = column(random), y1 = row(random), x2 = column(random), y2 = row(random);
    SCOPED_TRACE(testing::Message() << "(" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ")");
    std::fill(Bitmap.Pixels.begin(), Bitmap.Pixels.end(), ColorToPixel(Background));
    DrawSmoothLine(LineColour, Surface, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                   static_cast<float>(y2));

    const bool xMajor = std::abs(x2 - x1) > std::abs(y2 - y1);
    const int majorLow = xMajor ? std::min(x1, x2) : std::min(y1, y2);
    const int majorHigh = xMajor ? std::max(x1, x2) : std::max(y1, y2);
    const int minorLow = xMajor ? std::min(y1, y2) : std::min(x1, x2);
    const int minorHigh = (xMajor ? std::max(y1, y2) : std::max(x1, x2)) + 1;
    std::map<int, int> changedAtMajor;
    for (int y = 0; y < SurfaceHeight; ++y) {
      for (int x = 0; x < SurfaceWidth; ++x) {
        if (Surface.GetPixel(x, y) == Background) continue;
        const int major = xMajor ? x : y;
        const int minor = xMajor ? y : x;
        ASSERT_GT(major, majorLow) << "at (" << x << ", " << y << ")";
        ASSERT_LE(major, majorHigh) << "at (" << x << ", " << y << ")";
        ASSERT_GE(minor, minorLow) << "at (" << x << ", " << y << ")";
        ASSERT_LE(minor, minorHigh) << "at (" << x << ", " << y << ")";
        ASSERT_LE(++changedAtMajor[major], 2) << "at (" << x << ", " << y << ")";
      }
    }
    // The end with the larger major coordinate is always drawn in full when it is whole.
    if (x1 != x2 || y1 != y2) {
      const bool firstIsHigh = xMajor ? x1 > x2 : y1 > y2;
      const int highX = firstIsHigh ? x1 : x2, highY = firstIsHigh ? y1 : y2;
      EXPECT_EQ(Surface.GetPixel(highX, highY), LineColour);
    }
  }
}

}  // namespace
