// A 32-bit pixel buffer: the back buffer of a form, or any off-screen surface.
#pragma once

#include <cstdint>
#include <vector>

// Pixels are stored 0xFFRRGGBB, the host's native order, so presenting needs no conversion.
struct TBitmap {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;

  TBitmap() = default;
  TBitmap(int width, int height, std::uint32_t fill = 0xFF000000u)
      : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height, fill) {}

  std::uint32_t* Row(int y) { return Pixels.data() + static_cast<std::size_t>(y) * Width; }
  const std::uint32_t* Row(int y) const { return Pixels.data() + static_cast<std::size_t>(y) * Width; }
};

// Conversions between 0x00BBGGRR colours and the buffer's 0xFFRRGGBB pixels.
constexpr std::uint32_t ColorToPixel(std::uint32_t bgr) {
  return 0xFF000000u | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}
constexpr std::uint32_t PixelToColor(std::uint32_t pixel) {
  return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}
