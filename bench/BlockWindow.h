// A plain Qt widget of the main window's size that draws a 17x17 block as the game does (the
// same background, border and face colours) and moves it to a random place on each click,
// asking Qt to repaint only the two places. The references for the game's click and its
// processor time are made of it.
#pragma once

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QWidget>

class TBlockWindow : public QWidget {
protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xE4E8EF));
    const QRect face = Block.adjusted(1, 1, -1, -1);
    QLinearGradient gradient(face.topLeft(), face.bottomLeft());
    gradient.setColorAt(0, QColor(0xFAFAFA));
    gradient.setColorAt(0.5, QColor(0xE5E0E5));
    gradient.setColorAt(1, QColor(0xFAFAFA));
    painter.fillRect(face, gradient);
    // The border leaves the corners out, as the game's rounded one does. Its sides are filled
    // as rectangles, which cover whole device pixels at any scale, as the game's do; a pen line
    // would straddle two rows of device pixels at 2x.
    const QColor border(0xC5C5C5);
    const int side = Block.width();
    painter.fillRect(Block.left() + 1, Block.top(), side - 2, 1, border);
    painter.fillRect(Block.left() + 1, Block.bottom(), side - 2, 1, border);
    painter.fillRect(Block.left(), Block.top() + 1, 1, side - 2, border);
    painter.fillRect(Block.right(), Block.top() + 1, 1, side - 2, border);
  }
  // The game moves the block at the release, when the press was on it and the release is too.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!Block.contains(event->position().toPoint())) return;
    update(Block);
    Block.moveTo(10 + QRandomGenerator::global()->bounded(width() - 30),
                 10 + QRandomGenerator::global()->bounded(height() - 30));
    update(Block);
    BlockMoved();
  }
  virtual void BlockMoved() {}

private:
  QRect Block{128, 56, 17, 17};
};
