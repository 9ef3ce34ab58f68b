// A plain Qt window of the main window's size: the reference for the idle CPU of the real
// program. With a period in ms as its argument it also runs one empty timer of that period: the
// floor of any program that wakes that often.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

#include "bench/ReferenceWindow.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  ShowAsMainWindow(window);
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [] {});
  if (argc > 1) timer.start(std::atoi(argv[1]));
  return QApplication::exec();
}
