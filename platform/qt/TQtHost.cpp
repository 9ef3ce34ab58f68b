#include "platform/qt/TQtHost.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <cstdlib>
#include <ctime>
#include <map>
#include <utility>
#include <vector>

#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "platform/TPlatformError.h"
#include "platform/qt/TQtAccessible.h"
#include "platform/qt/TQtDisplay.h"
#include "platform/qt/TQtStopSignals.h"
#include "platform/qt/TQtTrayIcon.h"
#include "platform/qt/TQtWindow.h"
#include "platform/services/FontSetup.h"

namespace {

// Ticks due within 2 ms of each other share one wake-up, so the hover polls of every button
// cost one wake-up per period instead of one each.
constexpr std::int64_t TimerSlack = 2;  // ms

}  // namespace

struct TQtHost::TState {
  TState(int& argc, char** argv) : App(argc, argv) {}
  QApplication App;
  QElapsedTimer Clock;
  QTimer Wakeup;
  TPoint Pointer = Nowhere;
  std::map<TForm*, QEventLoop*> ModalLoops;
  bool FramePainted = false;
  QTimer FirstFrameDeadline;
  std::vector<std::pair<QPointer<QObject>, std::function<void()>>> AfterFirstFrame;
  TQtStopSignals StopSignals{[] {
    if (Application != nullptr) Application->Terminate();
  }};
};

TQtHost::TQtHost(int& argc, char** argv, const std::string& desktopId) {
  InstallFontSubstitutes();
  State = std::make_unique<TState>(argc, argv);
  // The Wayland app id, and on X the hint that ties the windows to the entry.
  QGuiApplication::setDesktopFileName(QString::fromStdString(desktopId));
  InstallAccessibleFactory();
  State->Clock.start();
  State->Wakeup.setSingleShot(true);
  State->Wakeup.setTimerType(Qt::PreciseTimer);
  QObject::connect(&State->Wakeup, &QTimer::timeout, [] { Application->FireTimers(); });
  State->FirstFrameDeadline.setSingleShot(true);
  QObject::connect(&State->FirstFrameDeadline, &QTimer::timeout, [this] { RunAfterFirstFrame(); });
}

TQtHost::~TQtHost() = default;

std::unique_ptr<TWindowPeer> TQtHost::CreateWindowPeer(TForm& form) {
  return std::make_unique<TQtWindow>(*this, form);
}

std::unique_ptr<TTrayIconPeer> TQtHost::CreateTrayIconPeer(TTrayIcon& icon) {
  return std::make_unique<TQtTrayIcon>(*this, icon);
}

void TQtHost::AfterFirstFrame(QObject& context, std::function<void()> action) {
  if (State->FramePainted && !State->FirstFrameDeadline.isActive()) {
    action();
    return;
  }
  State->AfterFirstFrame.emplace_back(&context, std::move(action));
  constexpr int LongestWaitMs = 1000;  // a window that never shows keeps nothing waiting for long
  if (!State->FirstFrameDeadline.isActive()) State->FirstFrameDeadline.start(LongestWaitMs);
}

void TQtHost::AfterFirstFrame(std::function<void()> action) { AfterFirstFrame(State->App, std::move(action)); }

void TQtHost::FramePainted() {
  if (State->FramePainted) return;
  State->FramePainted = true;
  // The frame goes to the screen as the paint returns; what waits for it runs right after.
  QTimer::singleShot(0, &State->FirstFrameDeadline, [this] { RunAfterFirstFrame(); });
}

void TQtHost::RunAfterFirstFrame() {
  State->FramePainted = true;
  State->FirstFrameDeadline.stop();
  const auto waiting = std::move(State->AfterFirstFrame);
  State->AfterFirstFrame.clear();
  for (const auto& [context, action] : waiting)
    if (context) action();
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

// Qt hands the address to the desktop's URL handler as an argument, never to a shell.
void TQtHost::OpenUrl(const std::string& url) {
  QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

void TQtHost::ShowToolTip(TPoint screen, const std::string& text) {
  if (text.empty())
    QToolTip::hideText();
  else
    QToolTip::showText(QPoint(screen.X, screen.Y), QString::fromStdString(text));
}

TRect TQtHost::ScreenArea(TPoint screen) {
  const QScreen* found = QGuiApplication::screenAt(QPoint(screen.X, screen.Y));
  if (found == nullptr) found = QGuiApplication::primaryScreen();
  const QRect area = found->geometry();
  return {area.left(), area.top(), area.right() + 1, area.bottom() + 1};
}

std::int64_t TQtHost::DoubleClickTimeMs() const { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

int TQtHost::DoubleClickReach() const { return QGuiApplication::styleHints()->mouseDoubleClickDistance(); }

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

void TQtHost::SetPointer(TPoint screen) {
  if (screen == State->Pointer) return;
  State->Pointer = screen;
  Application->HoverSceneChanged();
}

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

std::unique_ptr<THost> CreateDesktopHost(int& argc, char** argv, const std::string& desktopId) {
  const std::string problem =
      FindDisplayProblem(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("QT_QPA_PLATFORM"));
  if (!problem.empty()) throw TPlatformError(problem);
  return std::make_unique<TQtHost>(argc, argv, desktopId);
}
