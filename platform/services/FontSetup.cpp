// Font substitution through fontconfig, and a display-less Qt for hosts that render off screen.
#include "platform/services/FontSetup.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

void InstallFontSubstitutes() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Tahoma's bold is made from its regular face (see fonts.conf). Qt stops emboldening at 64
  // pixels, which would leave the big score thin; the limit is lifted before any font exists.
  qputenv("QT_NO_SYNTHESIZED_BOLD_LIMIT", "1");

  // The assets live in a static library; naming them keeps the linker from dropping them.
  Q_INIT_RESOURCE(assets);
  QFile file(":/assets/fonts.conf");
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray rules = file.readAll();
  // The system's rules and ours are read before the font set is built, so that it is built once,
  // with the folder ours add, rather than again before the first frame.
  FcConfig* config = FcInitLoadConfig();
  if (config == nullptr) return;
  if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.constData()), FcTrue))
    FcConfigSetCurrent(config);  // builds the font set, and keeps a reference of its own
  FcConfigDestroy(config);
}

void EnsureHeadlessGui() {
  if (QCoreApplication::instance()) return;
  InstallFontSubstitutes();
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt keeps references to argc and argv for the application's whole life.
  static int argc = 1;
  static char name[] = "blinkshot";
  static char* argv[] = {name, nullptr};
  // Lives until the process ends: fonts and images made through it may be used up to exit.
  [[maybe_unused]] static QGuiApplication* application = new QGuiApplication(argc, argv);
}
