#include "platform/qt/TQtIcons.h"

QIcon LoadIcon(const std::string& name) {
  QIcon icon;
  for (int size : {16, 24, 32, 48})
    icon.addFile(QString::fromStdString(":/assets/" + name + "-" + std::to_string(size) + ".png"), QSize(size, size));
  return icon;
}
