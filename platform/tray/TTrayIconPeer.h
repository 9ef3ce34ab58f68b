// The host's side of a notification-area icon.
#pragma once

#include <string>

class TTrayIconPeer {
public:
  virtual ~TTrayIconPeer() = default;

  // The compiled-in pictures NAME-16.png and up.
  virtual void SetIcon(const std::string& name) = 0;
  virtual void SetToolTip(const std::string& text) = 0;
  virtual void SetVisible(bool visible) = 0;
  // Whether the desktop has a notification area at this moment.
  virtual bool TrayAvailable() const = 0;
};
