// A notification-area icon on the real desktop: StatusNotifierItem where the desktop has it,
// an embedded tray icon otherwise (Qt chooses).
#pragma once

#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <memory>
#include <string>

#include "platform/tray/TTrayIconPeer.h"

class TQtHost;
class TTrayIcon;

class TQtTrayIcon final : public TTrayIconPeer {
public:
  TQtTrayIcon(TQtHost& host, TTrayIcon& icon);

  void SetIcon(const std::string& name) override;
  void SetToolTip(const std::string& text) override;
  void SetVisible(bool visible) override;
  bool TrayAvailable() const override;

private:
  void Create();
  void Activated(QSystemTrayIcon::ActivationReason reason);

  TTrayIcon& Icon;
  // Made once the main window is on the screen: asking the desktop for its notification area
  // took as long as the rest of the start-up. Until then the icon's settings are kept here.
  std::unique_ptr<QSystemTrayIcon> Peer;
  std::string IconName;
  QString ToolTip;
  bool Visible = false;
  QObject Alive;  // the pending creation is dropped with it
};
