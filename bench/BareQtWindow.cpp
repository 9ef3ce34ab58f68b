// A plain Qt window of the main window's size: the reference for idle CPU, start-up time and
// memory measurements of the real program. With a period in ms as its argument it also runs one
// empty timer of that period: the floor of any program that wakes that often.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle("Blinkshot");
  window.setFixedSize(822, 606);
  window.show();
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [] {});
  if (argc > 1) timer.start(std::atoi(argv[1]));
  return QApplication::exec();
}
