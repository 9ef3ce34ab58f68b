// PNG pictures through Qt's image codecs.
#include "platform/services/PngFiles.h"

#include <QImage>
#include <QString>

#include <cstring>

#include "platform/services/PngAssets.h"

TBitmap LoadPngAsset(const std::string& name) {
  QImage image = ReadPngAsset(name);
  if (image.isNull()) return {};
  image.convertTo(QImage::Format_ARGB32_Premultiplied);
  TBitmap bitmap(image.width(), image.height());
  const std::size_t rowBytes = static_cast<std::size_t>(bitmap.Width) * sizeof(std::uint32_t);
  for (int y = 0; y < bitmap.Height; ++y) std::memcpy(bitmap.Row(y), image.constScanLine(y), rowBytes);
  return bitmap;
}

bool SavePng(const TBitmap& bitmap, const std::string& path) {
  if (bitmap.Width <= 0 || bitmap.Height <= 0) return false;
  const QImage image(reinterpret_cast<const uchar*>(bitmap.Pixels.data()), bitmap.Width, bitmap.Height,
                     static_cast<qsizetype>(bitmap.Width) * 4, QImage::Format_RGB32);
  return image.save(QString::fromStdString(path), "PNG");
}
