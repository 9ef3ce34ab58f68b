// Xiaolin Wu's line over a canvas without alpha: every visited pixel is read back and mixed.
#include "game/SmoothLine.h"

#include <cmath>
#include <cstdint>

#include "platform/TCanvas.h"

namespace {

// Every named value of the walk is a 32-bit real: its expression is worked out in double and
// rounded once as it is stored. The graph's pixels then depend on the arithmetic alone, not on
// what the compiler keeps in wider registers.
float Stored(double value) { return static_cast<float>(value); }

float Fraction(float value) { return Stored(value - std::trunc(static_cast<double>(value))); }

// Trunc for the non-negative coordinates the walk sees: the whole-number part.
int WholePart(float value) { return static_cast<int>(value); }

using TLanes = double __attribute__((vector_size(16)));

// What nearbyint gives under the default rounding mode, halves to the even neighbour, for
// values below 2^51 either way, without a library call per channel: adding 1.5 * 2^52 leaves no
// bits for a fraction, so the sum is rounded to a whole number as it is stored.
TLanes RoundHalfToEven(TLanes value) {
  constexpr double Shift = 0x1.8p52;
  return (value + Shift) - Shift;
}

struct TColorPair {
  TColor First, Second;
};

// Two mixes of A at once, with B1 by weight W1 and with B2 by W2: each lane does in double
// exactly what one mix does, and the line mixes two pixels at every step.
TColorPair MixColorPair(TColor A, TColor B1, float W1, TColor B2, float W2) {
  const TLanes weight{W1, W2};
  const TLanes rest = 1.0 - weight;
  TColorPair result{0, 0};
#pragma GCC unroll 3
  for (int shift = 0; shift <= 16; shift += 8) {
    const TLanes b{static_cast<double>((B1 >> shift) & 0xFF), static_cast<double>((B2 >> shift) & 0xFF)};
    const TLanes rounded = RoundHalfToEven(static_cast<double>((A >> shift) & 0xFF) * weight + b * rest);
    result.First += static_cast<TColor>(rounded[0]) << shift;
    result.Second += static_cast<TColor>(rounded[1]) << shift;
  }
  return result;
}

// The pair steps use the colour and surface of the line being drawn, in the surface's device
// pixels: above 1x the line is walked at the screen's resolution.
struct TSmoothLinePlotter {
  TColor Color;
  TCanvas& Surface;

  // The two pixels are never the same, so both are read before either is written. A pixel is
  // written even at weight 0; it then takes its own colour again.
  void PlotPair(TPoint first, float firstWeight, TPoint second, float secondWeight) const {
    const TColorPair mixed = MixColorPair(Color, Surface.GetDevicePixel(first.X, first.Y), firstWeight,
                                          Surface.GetDevicePixel(second.X, second.Y), secondWeight);
    Surface.SetDevicePixel(first.X, first.Y, mixed.First);
    Surface.SetDevicePixel(second.X, second.Y, mixed.Second);
  }

  void PlotRowPair(int Row, float X) const {
    const int i = WholePart(X);
    const float f = Fraction(X);
    PlotPair({i, Row}, Stored(1.0 - f), {i + 1, Row}, f);
  }

  void PlotColumnPair(int Column, float Y) const {
    const int i = WholePart(Y);
    const float f = Fraction(Y);
    PlotPair({Column, i}, Stored(1.0 - f), {Column, i + 1}, f);
  }
};

// The major axis's direction and how far its start moves to the first whole-pixel position:
// forward to the next whole number strictly beyond it, backward to its own whole part.
struct TMajorStart {
  float Step = 1;
  float Offset = 0;
};

TMajorStart StartOnMajorAxis(float from, float to) {
  if (from > to) return {-1, Fraction(from)};
  return {1, Stored(1.0 - Fraction(from))};
}

// No surface is a million pixels across. Beyond that the walk would take as many steps as the
// line is long, whole parts would leave the range of int, and infinities and NaN have none.
constexpr float FarthestCoordinate = 1 << 20;

bool IsOnAnySurface(float value) { return std::fabs(value) <= FarthestCoordinate; }

}  // namespace

TColor MixColors(TColor A, TColor B, float W) { return MixColorPair(A, B, W, B, W).First; }

void DrawSmoothLine(TColor Color, TCanvas& Surface, float X1, float Y1, float X2, float Y2) {
  // The same walk in device coordinates, from the middle of a design pixel to the middle of
  // another, as the line runs at 1x; there the coordinates are the design's, unchanged.
  if (const double scale = Surface.Scale().Factor; scale != 1) {
    const auto toDevice = [scale](float design) { return Stored((design + 0.5) * scale - 0.5); };
    X1 = toDevice(X1);
    Y1 = toDevice(Y1);
    X2 = toDevice(X2);
    Y2 = toDevice(Y2);
  }
  if (X1 == X2 && Y1 == Y2) return;
  if (!IsOnAnySurface(X1) || !IsOnAnySurface(Y1) || !IsOnAnySurface(X2) || !IsOnAnySurface(Y2)) return;
  const float dx = Stored(std::fabs(static_cast<double>(X2) - X1));
  const float dy = Stored(std::fabs(static_cast<double>(Y2) - Y1));
  const bool xMajor = dx > dy;
  const float n = Stored(std::trunc(xMajor ? dx : dy));
  // Both extents below one pixel: there is nothing to draw, and the minor step would divide
  // by zero.
  if (n == 0) return;

  float sx = 0;
  float sy = 0;
  float w = 0;
  if (xMajor) {
    const TMajorStart start = StartOnMajorAxis(X1, X2);
    sx = start.Step;
    w = start.Offset;
    sy = Stored((static_cast<double>(Y2) - Y1) / n);
  } else {
    const TMajorStart start = StartOnMajorAxis(Y1, Y2);
    sy = start.Step;
    w = start.Offset;
    sx = Stored((static_cast<double>(X2) - X1) / n);
  }
  float x = Stored(X1 + static_cast<double>(sx) * w);
  float y = Stored(Y1 + static_cast<double>(sy) * w);

  const TSmoothLinePlotter plotter{Color, Surface};
  for (auto count = static_cast<std::int64_t>(n); count > 0; --count) {
    if (xMajor) {
      plotter.PlotColumnPair(WholePart(x), y);
    } else {
      plotter.PlotRowPair(WholePart(y), x);
    }
    x = Stored(static_cast<double>(x) + sx);
    y = Stored(static_cast<double>(y) + sy);
  }
}
