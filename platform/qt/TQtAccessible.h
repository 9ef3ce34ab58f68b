// Assistive technologies on the real desktop: every form's window and the controls the form
// puts in its tree as Qt accessible interfaces, which Qt's bridge hands on to AT-SPI.
#pragma once

#include <map>

#include "platform/TAccessible.h"

class QAccessibleInterface;
class TControl;
class TQtWindow;

// Lets Qt ask for the interface of any of our windows. Installed once, by the host.
void InstallAccessibleFactory();

// The interfaces of one window's controls: made when first asked for, kept while the control
// lives, so that a screen reader holding one keeps talking to the same control.
class TQtAccessibleControls {
public:
  explicit TQtAccessibleControls(TQtWindow& window) : Window(window) {}
  ~TQtAccessibleControls();
  TQtAccessibleControls(const TQtAccessibleControls&) = delete;
  TQtAccessibleControls& operator=(const TQtAccessibleControls&) = delete;

  QAccessibleInterface* Interface(TControl& control);
  void Forget(TControl& control);
  // Sends the change to the bridge; nothing when no assistive technology listens.
  void Notify(TControl& control, TAccessibleEvent event);

private:
  TQtWindow& Window;
  std::map<TControl*, unsigned> Ids;  // Qt's ids of the interfaces it keeps for us
};
