// From the right press on the tray icon to the menu's first frame presented, in process, on the
// real desktop's host: the program's own themed menu against a plain QMenu with the same four
// items, opened in turn in the same run. Prints the median of each and their ratio.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/Startup.h"
#include "game/Unit1.h"
#include "generated/BuildSettings.h"
#include "platform/TApplication.h"
#include "platform/THost.h"
#include "platform/TWindowPeer.h"
#include "platform/menu/TMenuWindow.h"
#include "platform/menu/TPopupMenu.h"
#include "platform/tray/TTrayIcon.h"

namespace {

constexpr int Openings = 300;  // of each menu
const TPoint Pointer{600, 400};

// Sees a widget's paint events go by; the loop returns once the first has been handled.
class TFirstPaint : public QObject {
public:
  explicit TFirstPaint(QWidget& widget) : Widget(widget) { Widget.installEventFilter(this); }
  ~TFirstPaint() override { Widget.removeEventFilter(this); }
  void Wait() const {
    while (!Painted) QCoreApplication::processEvents();
  }

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) Painted = true;
    return false;
  }

private:
  QWidget& Widget;
  bool Painted = false;
};

void SettleEvents() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

double OpenOwnMenu() {
  QWidget& window = dynamic_cast<QWidget&>(Form1->PopupMenu1->Level(1).Peer());
  TFirstPaint probe(window);
  QElapsedTimer clock;
  clock.start();
  Form1->CoolTrayIcon1->HandleContextPopup(Pointer);
  probe.Wait();
  const double micros = static_cast<double>(clock.nsecsElapsed()) / 1000.0;
  Form1->PopupMenu1->CloseMenu();
  SettleEvents();
  return micros;
}

double OpenQMenu(QMenu& menu) {
  TFirstPaint probe(menu);
  QElapsedTimer clock;
  clock.start();
  menu.popup(QPoint(Pointer.X, Pointer.Y));
  probe.Wait();
  const double micros = static_cast<double>(clock.nsecsElapsed()) / 1000.0;
  menu.hide();
  SettleEvents();
  return micros;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // The program records its path in the store at start; keep that out of the player's own.
  const std::filesystem::path store = std::filesystem::temp_directory_path() / "blinkshot-traymenubench";
  setenv("XDG_DATA_HOME", store.c_str(), 1);
  // The off-screen platform warns at every popup that it cannot grab the keyboard.
  qputenv("QT_LOGGING_RULES", "default.warning=false");
  const std::unique_ptr<THost> host = CreateDesktopHost(argc, argv, std::string(AppId));
  TApplication application(*host);
  application.Title = "Blinkshot";
  application.CreateForm(Form1);

  QMenu menu;
  menu.addSection("Blinkshot v1.0");
  menu.addAction(QIcon(":/assets/tray-show.png"), "Show/Hide window");
  menu.addAction(QIcon(":/assets/tray-about.png"), "About");
  menu.addAction(QIcon(":/assets/tray-exit.png"), "Exit");

  // Both menus once first: their windows and fonts are made then.
  OpenOwnMenu();
  OpenQMenu(menu);
  std::vector<double> own;
  std::vector<double> plain;
  for (int i = 0; i < Openings; ++i) {
    own.push_back(OpenOwnMenu());
    plain.push_back(OpenQMenu(menu));
  }
  const double ownMedian = Median(own);
  const double plainMedian = Median(plain);
  std::printf("right press to first frame, median of %d (%s):\n", Openings, qPrintable(QGuiApplication::platformName()));
  std::printf("  themed tray menu: %8.1f us\n", ownMedian);
  std::printf("  plain QMenu:      %8.1f us\n", plainMedian);
  std::printf("themed menu / QMenu: %.2f (goal: 1 or less)\n", ownMedian / plainMedian);
  std::filesystem::remove_all(store);
  return 0;
}
