/*
 * Keeps same-sized PNG pictures and draws one by index, greyed when disabled. Indexes follow the
 * order of adding. Drawing blends with what the canvas already holds, so the background must be
 * painted first.
 */
#include "platform/TImageList.h"

#include "platform/PngFiles.h"
#include "platform/TCanvas.h"
#include "platform/TPlatformError.h"

namespace {

// Grey by the usual luma weights, then half transparent: the desktop's look for a picture
// that cannot be used.
std::uint32_t DisabledPixel(std::uint32_t argb) {
  const std::uint32_t a = argb >> 24, r = (argb >> 16) & 0xFFu, g = (argb >> 8) & 0xFFu, b = argb & 0xFFu;
  // The weights add up to 1000, so grey never exceeds the largest channel; opaque white ends as
  // 127 in all four bytes.
  const std::uint32_t grey = (r * 299 + g * 587 + b * 114) / 1000;
  return ((a / 2) << 24) | ((grey / 2) << 16) | ((grey / 2) << 8) | (grey / 2);
}

// Source over destination, both channels premultiplied by the source's alpha.
TColor Composite(std::uint32_t argb, TColor under) {
  const std::uint32_t a = argb >> 24;
  const auto channel = [&](int shiftSource, int shiftColor) {
    const std::uint32_t source = (argb >> shiftSource) & 0xFFu;
    const std::uint32_t below = (static_cast<std::uint32_t>(under) >> shiftColor) & 0xFFu;
    // Adding 127 rounds to nearest: source 127 at alpha 127 over 255 gives 127 + 128 = 255. A
    // source above its alpha could spill into the next channel.
    return (source + (below * (255 - a) + 127) / 255) << shiftColor;
  };
  // Red moves to the low byte, where TColor keeps it.
  return static_cast<TColor>(channel(16, 0) | channel(8, 8) | channel(0, 16));
}

}  // namespace

TImageList::TImageList(TComponent* owner, int width, int height) : TComponent(owner), FWidth(width), FHeight(height) {}

void TImageList::AddPng(const std::string& name) {
  TBitmap image = LoadPngAsset(name);
  // Checked before storing, so a refused picture shifts no index.
  if (image.Width != FWidth || image.Height != FHeight)
    throw TPlatformError("Invalid image size of '" + name + "'");
  Images.push_back(std::move(image));
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) const {
  if (index < 0 || index >= Count()) return;
  const TBitmap& image = Images[static_cast<std::size_t>(index)];
  for (int row = 0; row < image.Height; ++row) {
    for (int column = 0; column < image.Width; ++column) {
      std::uint32_t argb = image.Row(row)[column];
      if (!enabled) argb = DisabledPixel(argb);
      // Tested after greying, which halves alpha 1 to 0.
      if ((argb >> 24) == 0) continue;
      const TColor under = canvas.GetPixel(x + column, y + row);
      if (under == static_cast<TColor>(0xFFFFFFFF)) continue;  // outside the drawable area
      canvas.SetPixel(x + column, y + row, Composite(argb, under));
    }
  }
}
