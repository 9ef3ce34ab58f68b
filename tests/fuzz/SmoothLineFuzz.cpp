// The smooth line with any reals at all, on a small surface seen through a clip.
#include <cstddef>
#include <cstdint>

#include "game/SmoothLine.h"
#include "platform/TCanvas.h"
#include "tests/fuzz/FuzzInput.h"

// Takes the end points as raw float bits, so NaN, infinities and huge values reach DrawSmoothLine;
// nothing drawn is checked, the call only has to return.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFuzzInput input(data, size);
  const auto color = input.Take<TColor>();
  const auto x1 = input.Take<float>();
  const auto y1 = input.Take<float>();
  const auto x2 = input.Take<float>();
  const auto y2 = input.Take<float>();
  // The remainder plus one keeps each side within 1 to 64: a byte of 64 gives 1.
  TBitmap bitmap(1 + input.Take<std::uint8_t>() % 64, 1 + input.Take<std::uint8_t>() % 64);
  const TPoint origin{input.Take<std::int8_t>(), input.Take<std::int8_t>()};
  const TRect clip{input.Take<std::int8_t>(), input.Take<std::int8_t>(), input.Take<std::int8_t>(), input.Take<std::int8_t>()};
  TCanvas canvas(bitmap, origin, clip);
  DrawSmoothLine(color, canvas, x1, y1, x2, y2);
  return 0;
}
