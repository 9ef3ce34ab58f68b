#include "platform/qt/TQtTrayIcon.h"

#include <QCursor>

#include "platform/TApplication.h"
#include "platform/THost.h"
#include "platform/qt/TQtHost.h"
#include "platform/qt/TQtIcons.h"
#include "platform/tray/TTrayIcon.h"

TQtTrayIcon::TQtTrayIcon(TQtHost& host, TTrayIcon& icon) : Icon(icon) {
  host.AfterFirstFrame(Alive, [this] { Create(); });
}

void TQtTrayIcon::Create() {
  Peer = std::make_unique<QSystemTrayIcon>();
  QObject::connect(Peer.get(), &QSystemTrayIcon::activated,
                   [this](QSystemTrayIcon::ActivationReason reason) { Activated(reason); });
  if (!IconName.empty()) Peer->setIcon(LoadIcon(IconName));
  Peer->setToolTip(ToolTip);
  Peer->setVisible(Visible);
}

void TQtTrayIcon::SetIcon(const std::string& name) {
  IconName = name;
  if (Peer) Peer->setIcon(LoadIcon(name));
}

void TQtTrayIcon::SetToolTip(const std::string& text) {
  ToolTip = QString::fromStdString(text);
  if (Peer) Peer->setToolTip(ToolTip);
}

void TQtTrayIcon::SetVisible(bool visible) {
  Visible = visible;
  if (Peer) Peer->setVisible(visible);
}

// Asked anew each time: a panel may come or go while the program runs.
bool TQtTrayIcon::TrayAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

// An embedded icon reports a left press as a trigger, but the second press of a double click
// only as a double click (seen with Qt 6.4 in trayer). Over StatusNotifierItem a panel only ever
// sends activations, which Qt reports as triggers. The icon makes the double clicks of both
// from the presses. Over StatusNotifierItem the icon exports no menu of its own: the panel then
// asks for the context menu, and the program's own menu opens at the pointer.
void TQtTrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
  if (reason == QSystemTrayIcon::Trigger) {
    Icon.HandleActivation(Application->Host().NowMs());
  } else if (reason == QSystemTrayIcon::DoubleClick) {
    Icon.HandleDoubleClickPress(Application->Host().NowMs());
  } else if (reason == QSystemTrayIcon::Context) {
    const QPoint pointer = QCursor::pos();
    Icon.HandleContextPopup({pointer.x(), pointer.y()});
  }
}
