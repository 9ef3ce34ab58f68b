// Formatted text with any text, flags and rectangles, on a small surface seen through a clip.
#include <cstddef>
#include <cstdint>

#include "platform/TCanvas.h"
#include "platform/services/FontSetup.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnsureHeadlessGui();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFuzzInput input(data, size);
  const auto flags = input.Take<std::uint32_t>();
  TRect rect{input.Take<std::int16_t>(), input.Take<std::int16_t>(), input.Take<std::int16_t>(), input.Take<std::int16_t>()};
  const auto fontBits = input.Take<std::uint8_t>();
  TBitmap bitmap(1 + input.Take<std::uint8_t>(), 1 + input.Take<std::uint8_t>() % 128);
  const TPoint origin{input.Take<std::int8_t>(), input.Take<std::int8_t>()};
  const TRect clip{input.Take<std::int16_t>(), input.Take<std::int16_t>(), input.Take<std::int16_t>(), input.Take<std::int16_t>()};
  TCanvas canvas(bitmap, origin, clip);
  canvas.Font.Name = fontBits & 0x80 ? "Segoe UI" : "Tahoma";
  // Up to 64 px: larger text only costs time, and the program's largest is 213 px.
  canvas.Font.Height = input.Take<std::int8_t>() % 65;
  canvas.Font.Bold = fontBits & 1;
  canvas.Font.Italic = fontBits & 2;
  canvas.Font.Underline = fontBits & 4;
  canvas.Brush.Style = fontBits & 8 ? bsClear : bsSolid;
  canvas.DrawText(input.TakeRest(), rect, flags);
  return 0;
}
