#include "platform/qt/TQtHost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <ctime>
#include <map>

#include "platform/FontSetup.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"

namespace {

// Where the pointer is taken to be once it has left every window of ours: no form's client
// area can contain it.
constexpr TPoint Nowhere{-1000000, -1000000};

// Ticks due within 2 ms of each other share one wake-up, so the hover polls of every button
// cost one wake-up per period instead of one each.
constexpr std::int64_t TimerSlack = 2;  // ms

TMouseButton ToButton(Qt::MouseButton button) {
  if (button == Qt::RightButton) return mbRight;
  if (button == Qt::MiddleButton) return mbMiddle;
  return mbLeft;
}

TShiftState ToShift(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::AltModifier) shift |= ssAlt;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  if (buttons & Qt::LeftButton) shift |= ssLeft;
  if (buttons & Qt::RightButton) shift |= ssRight;
  if (buttons & Qt::MiddleButton) shift |= ssMiddle;
  return shift;
}

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

TRect ToTRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

}  // namespace

struct TQtHost::TState {
  TState(int& argc, char** argv) : App(argc, argv) {}
  QApplication App;
  QElapsedTimer Clock;
  QTimer Wakeup;
  TPoint Pointer = Nowhere;
  std::map<TForm*, QEventLoop*> ModalLoops;
};

// One form's window: shows the form's back buffer and feeds it the desktop's input.
class TQtWindow final : public QWidget, public TWindowPeer {
public:
  TQtWindow(TQtHost& host, TForm& form) : Host(host), Form(form) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
  }

  // ---- TWindowPeer ----
  void SetCaption(const std::string& caption) override { setWindowTitle(QString::fromStdString(caption)); }

  void UpdateFrame() override {
    const bool wasVisible = isVisible();
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    const TBorderIcons& icons = Form.BorderIcons();
    if (icons.SystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (icons.Minimize) flags |= Qt::WindowMinimizeButtonHint;
    if (icons.Maximize && Form.BorderStyle() == bsSizeable) flags |= Qt::WindowMaximizeButtonHint;
    if (Form.StayOnTop()) flags |= Qt::WindowStaysOnTopHint;
    if (!TaskbarButton) flags |= Qt::Tool;
    if (flags != windowFlags()) setWindowFlags(flags);
    if (Form.BorderStyle() == bsSingle)
      setFixedSize(Form.ClientWidth(), Form.ClientHeight());
    else
      resize(Form.ClientWidth(), Form.ClientHeight());
    if (wasVisible && !isVisible()) show();
  }

  void SetIcon(const std::string& name) override {
    QIcon icon;
    for (int size : {16, 24, 32, 48})
      icon.addFile(QString::fromStdString(":/assets/" + name + "-" + std::to_string(size) + ".png"), QSize(size, size));
    setWindowIcon(icon);
  }

  void SetVisible(bool visible) override {
    if (visible && !ShownBefore) {
      ShownBefore = true;
      if (Form.Position == poScreenCenter) {
        const QRect desktop = screen()->availableGeometry();
        move(desktop.center() - QPoint(Form.ClientWidth() / 2, Form.ClientHeight() / 2));
      }
    }
    setVisible(visible);
  }

  void Minimize() override { showMinimized(); }
  void Restore() override { showNormal(); }
  bool IsMinimized() const override { return isMinimized(); }
  void BringToFront() override {
    raise();
    activateWindow();
  }
  void SetTaskbarButton(bool visible) override {
    TaskbarButton = visible;
    UpdateFrame();
  }
  void Invalidate(const TRect& area) override { update(ToQRect(area)); }
  void RepaintNow(const TRect& area) override {
    if (isVisible()) repaint(ToQRect(area));
  }
  TPoint ClientOrigin() const override {
    const QPoint origin = geometry().topLeft();
    return {origin.x(), origin.y()};
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    const QRect area = event->rect();
    Form.Render(ToTRect(area));
    const TBitmap& buffer = Form.Buffer();
    const QImage image(reinterpret_cast<const uchar*>(buffer.Pixels.data()), buffer.Width, buffer.Height,
                       buffer.Width * 4, QImage::Format_RGB32);
    QPainter painter(this);
    painter.drawImage(area, image, area);
  }

  void mousePressEvent(QMouseEvent* event) override { Press(event); }

  // Qt reports the second press of a double click on its own; the press handler has already
  // recognised it, so only a double click that came without its press is taken as one.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->timestamp() != LastPressTime) Press(event);
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    TrackPointer(event);
    const QPoint p = event->position().toPoint();
    Form.HandleMouseMove(ToShift(event->modifiers(), event->buttons()), p.x(), p.y());
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    TrackPointer(event);
    const QPoint p = event->position().toPoint();
    Form.HandleMouseUp(ToButton(event->button()), ToShift(event->modifiers(), event->buttons()), p.x(), p.y());
  }

  void enterEvent(QEnterEvent* event) override {
    const QPoint p = event->globalPosition().toPoint();
    Host.SetPointer({p.x(), p.y()});
  }

  void leaveEvent(QEvent*) override { Host.SetPointer(Nowhere); }

  void closeEvent(QCloseEvent* event) override {
    // The form decides: the main form ends the program, others hide.
    event->ignore();
    Form.HandleCloseRequest();
  }

  bool event(QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(event);
      const std::string hint = Form.HintAt({help->pos().x(), help->pos().y()});
      if (hint.empty())
        QToolTip::hideText();
      else
        QToolTip::showText(help->globalPos(), QString::fromStdString(hint), this);
      return true;
    }
    return QWidget::event(event);
  }

private:
  void TrackPointer(QMouseEvent* event) {
    const QPoint p = event->globalPosition().toPoint();
    Host.SetPointer({p.x(), p.y()});
  }

  void Press(QMouseEvent* event) {
    TrackPointer(event);
    const QPoint p = event->position().toPoint();
    const QPoint screenPoint = event->globalPosition().toPoint();
    const TMouseButton button = ToButton(event->button());
    const QStyleHints* hints = QGuiApplication::styleHints();
    const int reach = hints->mouseDoubleClickDistance();
    const bool doubleClick = !LastPressWasDouble && LastPressTime != 0 && button == LastPressButton &&
                             event->timestamp() - LastPressTime <= static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
                             (screenPoint - LastPressPoint).manhattanLength() <= reach;
    LastPressTime = event->timestamp();
    LastPressPoint = screenPoint;
    LastPressButton = button;
    LastPressWasDouble = doubleClick;
    Form.HandleMouseDown(button, ToShift(event->modifiers(), event->buttons()), p.x(), p.y(), doubleClick);
  }

  TQtHost& Host;
  TForm& Form;
  bool ShownBefore = false;
  bool TaskbarButton = true;
  quint64 LastPressTime = 0;
  QPoint LastPressPoint;
  TMouseButton LastPressButton = mbLeft;
  bool LastPressWasDouble = false;
};

TQtHost::TQtHost(int& argc, char** argv) {
  InstallFontSubstitutes();
  State = std::make_unique<TState>(argc, argv);
  State->Clock.start();
  State->Wakeup.setSingleShot(true);
  State->Wakeup.setTimerType(Qt::PreciseTimer);
  QObject::connect(&State->Wakeup, &QTimer::timeout, [] { Application->FireTimers(); });
}

TQtHost::~TQtHost() = default;

std::unique_ptr<TWindowPeer> TQtHost::CreateWindowPeer(TForm& form) {
  return std::make_unique<TQtWindow>(*this, form);
}

void TQtHost::RunMessageLoop() { QApplication::exec(); }

// Every loop, nested modal ones included, ends with the program.
void TQtHost::QuitMessageLoop() { QCoreApplication::exit(0); }

void TQtHost::RunModalLoop(TForm& form) {
  QEventLoop loop;
  State->ModalLoops[&form] = &loop;
  loop.exec();
  State->ModalLoops.erase(&form);
}

void TQtHost::EndModalLoop(TForm& form) {
  const auto found = State->ModalLoops.find(&form);
  if (found != State->ModalLoops.end()) found->second->quit();
}

void TQtHost::ShowErrorBox(const std::string& caption, const std::string& text) {
  // Shown once the current event is done: a box opened inside a paint would run its own loop
  // in the middle of painting.
  QTimer::singleShot(0, [caption, text] {
    QMessageBox::critical(nullptr, QString::fromStdString(caption), QString::fromStdString(text));
  });
}

std::int64_t TQtHost::NowMs() { return State->Clock.elapsed(); }

void TQtHost::ScheduleWakeup(std::int64_t dueMs) {
  if (dueMs < 0) {
    State->Wakeup.stop();
    return;
  }
  const std::int64_t wait = dueMs - NowMs();
  State->Wakeup.start(static_cast<int>(wait > 0 ? wait : 0));
}

std::int64_t TQtHost::TimerSlackMs() const { return TimerSlack; }

TPoint TQtHost::PointerScreenPos() { return State->Pointer; }

void TQtHost::SetPointer(TPoint screen) { State->Pointer = screen; }

TDateTime TQtHost::LocalDateTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min,         local.tm_sec,     static_cast<int>(now.tv_nsec / 1000000)};
}

std::uint64_t TQtHost::HighResCounter() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

std::string TQtHost::ExecutablePath() { return QCoreApplication::applicationFilePath().toStdString(); }
