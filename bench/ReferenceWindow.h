// The Qt windows that the real program is measured against take its main window's title and
// client size: the scripts find them as they find the program, and the window system has as
// many pixels to handle.
#pragma once

#include <QWidget>

inline void ShowAsMainWindow(QWidget& window) {
  window.setWindowTitle("Blinkshot");
  window.setFixedSize(822, 606);
  window.show();
}
