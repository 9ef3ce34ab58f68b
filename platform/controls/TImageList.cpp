/*
 * Loads pictures by name and draws them by index. Names and Images grow together, so the pictures
 * for a scaled canvas can be made from the names in the same order. That second set holds one
 * scale at a time and is filled when first drawn.
 */
#include "platform/controls/TImageList.h"

#include "platform/TCanvas.h"
#include "platform/TPlatformError.h"
#include "platform/services/PngFiles.h"

namespace {

// Grey by the usual luma weights, then half transparent: the desktop's look for a picture
// that cannot be used. The pixels stay premultiplied.
TBitmap Greyed(const TBitmap& image) {
  TBitmap grey = image;
  for (std::uint32_t& argb : grey.Pixels) {
    const std::uint32_t a = argb >> 24, r = (argb >> 16) & 0xFFu, g = (argb >> 8) & 0xFFu, b = argb & 0xFFu;
    const std::uint32_t level = (r * 299 + g * 587 + b * 114) / 1000;
    // Halving colour along with alpha keeps it premultiplied: opaque red 0xFFFF0000 has level 76
    // and becomes 0x7F262626.
    argb = ((a / 2) << 24) | ((level / 2) << 16) | ((level / 2) << 8) | (level / 2);
  }
  return grey;
}

}  // namespace

TImageList::TImageList(TComponent* owner, int width, int height) : TComponent(owner), FWidth(width), FHeight(height) {}

void TImageList::AddPng(const std::string& name) {
  TBitmap image = LoadPngAsset(name);
  if (image.Width != FWidth || image.Height != FHeight)
    throw TPlatformError("Invalid image size of '" + name + "'");
  Names.push_back(name);
  Images.push_back(std::move(image));
  // Otherwise the scaled set would lack the new picture, and its index would run past the end.
  ScaledImages.clear();
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) const {
  // An index outside the list, such as -1, draws nothing.
  if (index < 0 || index >= Count()) return;
  const TDeviceScale& scale = canvas.Scale();
  if (!scale.IsUnit() && (ScaledImages.empty() || ScaledImages.front().Scale.Factor != scale.Factor)) {
    ScaledImages.clear();
    for (const std::string& name : Names) ScaledImages.push_back(LoadPictureAsset(name, scale));
  }
  const TBitmap& image = (scale.IsUnit() ? Images : ScaledImages)[static_cast<std::size_t>(index)];
  if (enabled)
    canvas.Draw(x, y, image);
  else
    canvas.Draw(x, y, Greyed(image));
}
