// PNG pictures through Qt's image codecs.
#include "platform/services/PngFiles.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstring>

#include "platform/services/PngAssets.h"

namespace {

// Converting first makes each pixel one 32-bit premultiplied word whatever format the PNG decoded
// to, which the row size below relies on.
TBitmap ToBitmap(QImage image) {
  image.convertTo(QImage::Format_ARGB32_Premultiplied);
  TBitmap bitmap(image.width(), image.height());
  const std::size_t rowBytes = static_cast<std::size_t>(bitmap.Width) * sizeof(std::uint32_t);
  // Copied a row at a time, so QImage's bytes per line need not match the bitmap's.
  for (int y = 0; y < bitmap.Height; ++y) std::memcpy(bitmap.Row(y), image.constScanLine(y), rowBytes);
  return bitmap;
}

}  // namespace

TBitmap LoadPngAsset(const std::string& name) {
  const QImage image = ReadPngAsset(name);
  if (image.isNull()) return {};
  return ToBitmap(image);
}

// The PNG gives the picture's design size; the vector source is drawn over all of the device
// pixels that size needs.
TBitmap LoadPictureAsset(const std::string& name, const TDeviceScale& scale) {
  TBitmap design = LoadPngAsset(name);
  // The suffix test also keeps the size() - 4 below from wrapping round on a short name.
  if (scale.IsUnit() || design.Pixels.empty() || !name.ends_with(".png")) return design;
  // "fish.png" has 8 characters: the first 4 are kept, giving "fish.svg".
  QSvgRenderer source(QString::fromStdString(":/assets/" + name.substr(0, name.size() - 4) + ".svg"));
  if (!source.isValid()) return design;
  QImage image(scale.BufferSize(design.Width), scale.BufferSize(design.Height), QImage::Format_ARGB32_Premultiplied);
  // A new QImage's pixels are uninitialised, and the drawing leaves those outside its shapes as
  // they were.
  image.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the image is moved from.
    QPainter painter(&image);
    source.render(&painter);
  }
  TBitmap bitmap = ToBitmap(std::move(image));
  bitmap.Scale = scale;
  return bitmap;
}

bool SavePng(const TBitmap& bitmap, const std::string& path) {
  if (bitmap.Width <= 0 || bitmap.Height <= 0) return false;
  // Borrows the bitmap's pixels without copying; RGB32 ignores their alpha byte.
  const QImage image(reinterpret_cast<const uchar*>(bitmap.Pixels.data()), bitmap.Width, bitmap.Height,
                     static_cast<qsizetype>(bitmap.Width) * 4, QImage::Format_RGB32);
  return image.save(QString::fromStdString(path), "PNG");
}
