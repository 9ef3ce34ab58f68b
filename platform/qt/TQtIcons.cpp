/*
 * Gathers up to four PNG sizes into one QIcon.
 */
#include "platform/qt/TQtIcons.h"

#include <QPixmap>

#include "platform/services/PngAssets.h"

QIcon LoadIcon(const std::string& name) {
  QIcon icon;
  for (int size : {16, 24, 32, 48}) {
    const QImage image = ReadPngAsset(name + "-" + std::to_string(size) + ".png");
    // A null image is skipped; if all are, the icon stays null.
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}
