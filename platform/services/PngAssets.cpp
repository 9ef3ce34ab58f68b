#include "platform/services/PngAssets.h"

#include <QFile>
#include <QImageReader>
#include <QString>

// Qt's own PNG decoder reads every asset. Left to find a decoder for itself, Qt loads every image
// format plugin installed to ask each whether it can read the file: at start-up that took about
// 2.5 ms, and the plugins and their libraries stayed in memory, a quarter of a megabyte.
QImage ReadPngAsset(const std::string& name) {
  // The assets live in a static library; naming them keeps the linker from dropping them.
  Q_INIT_RESOURCE(assets);
  // A decoder told its format reads without opening the file first, and complains of a missing one.
  QFile file(QString::fromStdString(":/assets/" + name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&file, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}
