#include "platform/qt/TQtTrayIcon.h"

#include <QCursor>

#include "platform/TTrayIcon.h"
#include "platform/qt/TQtIcons.h"

TQtTrayIcon::TQtTrayIcon(TTrayIcon& icon) : Icon(icon) {
  QObject::connect(&Peer, &QSystemTrayIcon::activated,
                   [this](QSystemTrayIcon::ActivationReason reason) { Activated(reason); });
}

void TQtTrayIcon::SetIcon(const std::string& name) { Peer.setIcon(LoadIcon(name)); }

void TQtTrayIcon::SetToolTip(const std::string& text) { Peer.setToolTip(QString::fromStdString(text)); }

void TQtTrayIcon::SetVisible(bool visible) { Peer.setVisible(visible); }

// A single click does nothing: the program has no use for it, and the desktop reports one before
// every double click.
void TQtTrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
  if (reason == QSystemTrayIcon::DoubleClick) {
    Icon.HandleDblClick();
  } else if (reason == QSystemTrayIcon::Context) {
    const QPoint pointer = QCursor::pos();
    Icon.HandleContextPopup({pointer.x(), pointer.y()});
  }
}
