// The reference for the tray menu: a notification-area icon with the program's pictures and
// Qt's own context menu, a plain QMenu with the program's four rows (a title band over three
// commands with pictures) in the program's menu face, found through the same font substitutes.
// Qt opens that menu itself at the right press on the icon: less than this no program can do to
// show the same menu from the tray.
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

#include "platform/services/FontSetup.h"

int main(int argc, char** argv) {
  InstallFontSubstitutes();
  QApplication application(argc, argv);
  // The pictures live in a static library; naming them keeps the linker from dropping them.
  Q_INIT_RESOURCE(assets);
  QIcon picture;
  for (int size : {16, 24, 32, 48}) picture.addFile(QString(":/assets/blinkshot-%1.png").arg(size));

  QMenu menu;
  QFont face("Tahoma");
  face.setPixelSize(11);
  menu.setFont(face);
  menu.addSection("Blinkshot v1.0");
  menu.addAction(QIcon(":/assets/tray-show.png"), "Show/Hide window");
  menu.addAction(QIcon(":/assets/tray-about.png"), "About");
  menu.addAction(QIcon(":/assets/tray-exit.png"), "Exit");

  QSystemTrayIcon icon(picture);
  icon.setContextMenu(&menu);
  icon.show();
  return QApplication::exec();
}
