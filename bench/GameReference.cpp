// The reference for a game's processor time: the block (bench/BlockWindow.h) and, from its first
// click, a countdown from 100 that loses one every 150 ms, written where the game writes its own
// in the same face, each tick asking Qt to repaint only the old and new digits. Less than this no
// program can draw what a game shows.
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QTimer>

#include "bench/BlockWindow.h"
#include "bench/ReferenceWindow.h"
#include "platform/services/FontSetup.h"

class TGameWindow : public TBlockWindow {
public:
  TGameWindow() {
    Font.setPixelSize(10);
    Font.setBold(true);
    Tick.setTimerType(Qt::PreciseTimer);
    connect(&Tick, &QTimer::timeout, this, [this] {
      const QRect before = TextArea();
      if (--TimeLeft == 0) Tick.stop();
      update(before.united(TextArea()));
    });
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    TBlockWindow::paintEvent(event);
    if (!Tick.isActive()) return;
    QPainter painter(this);
    painter.setFont(Font);
    painter.setPen(QColor(0x00156E));
    painter.drawText(TextOrigin(), QString::number(TimeLeft));
  }
  void BlockMoved() override {
    if (Tick.isActive() || TimeLeft < 100) return;
    Tick.start(150);
    update(TextArea());
  }

private:
  QPoint TextOrigin() const { return {10, 10 + QFontMetrics(Font).ascent()}; }
  QRect TextArea() const {
    return QFontMetrics(Font).boundingRect(QString::number(TimeLeft)).translated(TextOrigin()).adjusted(-1, -1, 1, 1);
  }

  QFont Font{"Tahoma"};
  QTimer Tick;
  int TimeLeft = 100;
};

int main(int argc, char** argv) {
  InstallFontSubstitutes();
  QApplication application(argc, argv);
  TGameWindow window;
  ShowAsMainWindow(window);
  return QApplication::exec();
}
