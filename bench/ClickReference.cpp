// The reference for click to screen: the block alone (bench/BlockWindow.h).
#include <QApplication>

#include "bench/BlockWindow.h"
#include "bench/ReferenceWindow.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  TBlockWindow window;
  ShowAsMainWindow(window);
  return QApplication::exec();
}
