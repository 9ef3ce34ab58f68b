// A plain Qt window of the main window's size: the reference for idle CPU, start-up time and
// memory measurements of the real program.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle("Blinkshot");
  window.setFixedSize(822, 606);
  window.show();
  return QApplication::exec();
}
