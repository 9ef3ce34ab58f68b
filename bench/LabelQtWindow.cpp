// The reference for start-up time and peak memory: a plain Qt window of the main window's size
// and title with two plain-text labels in the two faces the program writes in, found through the
// same font substitutes. Less than this no program that shows the title screen's text can do;
// rich text would load Qt's document layout, which the program does not need.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "bench/ReferenceWindow.h"
#include "platform/services/FontSetup.h"

namespace {

QFont PixelFont(const char* family, int pixels, bool italic) {
  QFont font(family);
  font.setPixelSize(pixels);
  font.setBold(true);
  font.setItalic(italic);
  return font;
}

}  // namespace

int main(int argc, char** argv) {
  InstallFontSubstitutes();
  QApplication application(argc, argv);
  QWidget window;
  QLabel title("Blinkshot");
  title.setTextFormat(Qt::PlainText);
  title.setFont(PixelFont("Segoe UI", 100, true));
  QLabel start("START!");
  start.setTextFormat(Qt::PlainText);
  start.setFont(PixelFont("Tahoma", 10, false));
  QVBoxLayout layout(&window);
  layout.addWidget(&title, 0, Qt::AlignCenter);
  layout.addWidget(&start, 0, Qt::AlignCenter);
  ShowAsMainWindow(window);
  return QApplication::exec();
}
