// The reference for start-up time and peak memory: a plain Qt window of the main window's size
// and title with one label in the two faces the program writes in, found through the same
// font substitutes. Less than this no program that shows the title screen's text can do.
#include <QApplication>
#include <QLabel>

#include "bench/ReferenceWindow.h"
#include "platform/services/FontSetup.h"

int main(int argc, char** argv) {
  InstallFontSubstitutes();
  QApplication application(argc, argv);
  QLabel window("<p style=\"font-family: 'Segoe UI'; font-size: 100px; font-weight: bold; font-style: italic\">"
                "Blinkshot</p>"
                "<p style=\"font-family: Tahoma; font-size: 10px; font-weight: bold\">START!</p>");
  window.setAlignment(Qt::AlignCenter);
  ShowAsMainWindow(window);
  return QApplication::exec();
}
