// A notification-area icon on the real desktop: StatusNotifierItem where the desktop has it,
// an embedded tray icon otherwise (Qt chooses).
#pragma once

#include <QSystemTrayIcon>

#include "platform/TTrayIconPeer.h"

class TTrayIcon;

class TQtTrayIcon final : public TTrayIconPeer {
public:
  explicit TQtTrayIcon(TTrayIcon& icon);

  void SetIcon(const std::string& name) override;
  void SetToolTip(const std::string& text) override;
  void SetVisible(bool visible) override;
  bool TrayAvailable() const override;

private:
  void Activated(QSystemTrayIcon::ActivationReason reason);

  TTrayIcon& Icon;
  QSystemTrayIcon Peer;
};
