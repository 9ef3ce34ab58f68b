// A 32-bit pixel buffer: the back buffer of a form, or any off-screen surface.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/TDeviceScale.h"

// Storage for pixels. A window's buffer is about 2 MB, and faulting it in a page at a time took
// longer than the rest of the first paint; such buffers are put on one huge page where the
// system has them. The storage of any other size is ordinary.
void* AllocatePixels(std::size_t bytes);
void FreePixels(void* pixels, std::size_t bytes);

template <class T>
struct TPixelAllocator {
  using value_type = T;
  TPixelAllocator() = default;
  template <class U>
  TPixelAllocator(const TPixelAllocator<U>&) {}
  T* allocate(std::size_t count) { return static_cast<T*>(AllocatePixels(count * sizeof(T))); }
  void deallocate(T* pixels, std::size_t count) { FreePixels(pixels, count * sizeof(T)); }
  friend bool operator==(const TPixelAllocator&, const TPixelAllocator&) { return true; }
};

// Pixels are stored 0xFFRRGGBB, the host's native order, so presenting needs no conversion.
// Width and Height count device pixels; Scale says how many of them a design pixel spans.
struct TBitmap {
  int Width = 0;
  int Height = 0;
  TDeviceScale Scale;
  std::vector<std::uint32_t, TPixelAllocator<std::uint32_t>> Pixels;

  TBitmap() = default;
  TBitmap(int width, int height, std::uint32_t fill = 0xFF000000u)
      : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height, fill) {}

  std::uint32_t* Row(int y) { return Pixels.data() + static_cast<std::size_t>(y) * Width; }
  const std::uint32_t* Row(int y) const { return Pixels.data() + static_cast<std::size_t>(y) * Width; }
};

// The design size of a bitmap: the device size it was made with at its scale.
inline TSize DesignSizeOf(const TBitmap& target) {
  if (target.Scale.IsUnit()) return {target.Width, target.Height};
  return {static_cast<int>(target.Width / target.Scale.Factor + 1e-9),
          static_cast<int>(target.Height / target.Scale.Factor + 1e-9)};
}

// Where a rectangle in a target's design coordinates lands in its device pixels. The far edges
// of the design reach the far edges of the buffer, which was rounded up.
inline TRect DeviceRectOf(const TBitmap& target, const TRect& design) {
  if (target.Scale.IsUnit()) return design;
  const TSize size = DesignSizeOf(target);
  const TDeviceScale& scale = target.Scale;
  return {scale.Edge(design.Left), scale.Edge(design.Top),
          design.Right >= size.Width ? std::max(target.Width, scale.Edge(design.Right)) : scale.Edge(design.Right),
          design.Bottom >= size.Height ? std::max(target.Height, scale.Edge(design.Bottom)) : scale.Edge(design.Bottom)};
}

// Conversions between 0x00BBGGRR colours and the buffer's 0xFFRRGGBB pixels.
constexpr std::uint32_t ColorToPixel(std::uint32_t bgr) {
  return 0xFF000000u | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}
constexpr std::uint32_t PixelToColor(std::uint32_t pixel) {
  return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}
