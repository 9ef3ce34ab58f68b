// One form's window on the real desktop: shows the form's back buffer and feeds the form the
// desktop's input.
#pragma once

#include <QPoint>
#include <QRegion>
#include <QWidget>

#include "platform/TRowSnapshot.h"
#include "platform/TWindowPeer.h"
#include "platform/qt/TQtAccessible.h"

class TForm;
class TQtHost;

class TQtWindow final : public QWidget, public TWindowPeer {
public:
  TQtWindow(TQtHost& host, TForm& form);
  ~TQtWindow() override;

  // ---- TWindowPeer ----
  void SetCaption(const std::string& caption) override;
  void UpdateFrame() override;
  void SetIcon(const std::string& name) override;
  void SetVisible(bool visible) override;
  void MoveClientTo(TPoint screen) override;
  void Minimize() override;
  void Restore() override;
  bool IsMinimized() const override;
  void BringToFront() override;
  void SetTaskbarButton(bool visible) override;
  void SetModalOwner(TWindowPeer* owner) override;
  void Invalidate(const TRect& area) override;
  void RepaintNow(const TRect& area) override;
  TPoint ClientOrigin() const override;
  void NotifyAccessible(TControl& control, TAccessibleEvent event) override;
  void ControlRemoved(TControl& control) override;

  TForm& ShownForm() const { return Form; }
  TQtAccessibleControls& AccessibleControls() { return Accessible; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool event(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

private:
  void RenderInvalidated();
  // Renders area into the form's buffer and returns where the buffer now differs from what
  // the window shows or has been asked to show.
  QRegion RenderChanges(const QRegion& areas);
  void CentreOnScreen();
  void TakeScreenScale();
  TPoint ClientPoint(const QPointF& logical) const;
  void TrackPointer(QMouseEvent* event);
  void Press(QMouseEvent* event);

  TQtHost& Host;
  TForm& Form;
  TQtAccessibleControls Accessible{*this};
  // The form's buffer is what the window shows, but for the first two. Invalidated areas are
  // rendered once the loop is idle, and Qt is asked to update only the pixels that changed,
  // so the window system is sent those and not the whole area.
  QRegion Unrendered;
  QRegion Unpresented;  // rendered and changed; Qt has yet to paint it
  TRowSnapshot Rendered;  // what the buffer held after the last render
  bool RenderPosted = false;
  bool ShownBefore = false;
  // Centred before the window manager framed the window; to be centred again with its frame.
  bool CentringPending = false;
  bool TaskbarButton = true;
  // The window this one was last a modal dialog of; it stays its dialog when the showing ends.
  TQtWindow* DialogOwner = nullptr;
  bool WasMinimized = false;
  // Qt reports the second press of a double click twice, as a press and as a double click
  // with the same time stamp; the form is told once.
  quint64 LastPressTime = 0;
};
