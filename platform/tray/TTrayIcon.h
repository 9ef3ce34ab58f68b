// An icon in the desktop's notification area, with a tooltip, a double-click event, a popup
// menu on the right button, and the operations that hide the main form to it and bring it back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/TComponent.h"
#include "platform/TTypes.h"

class TPopupMenu;
class TTimer;
class TTrayIconPeer;

using TContextPopupEvent = std::function<void(TObject* Sender, TPoint ScreenPos)>;

class TTrayIcon : public TComponent {
public:
  explicit TTrayIcon(TComponent* owner);
  ~TTrayIcon() override;

  // The compiled-in pictures NAME-16.png and up.
  void SetIcon(const std::string& name);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& value);
  // The icon shows from the moment this is set until it is cleared or the component goes.
  bool IconVisible() const { return FIconVisible; }
  void SetIconVisible(bool value);
  // Not owned: opened with its top left corner at the pointer when the right button goes down
  // on the icon.
  TPopupMenu* PopupMenu = nullptr;
  // Minimising the main form is to hide it to the icon; the form's minimise handler asks.
  bool MinimizeToTray = false;
  // Whether the desktop has a notification area now. Without one the icon is not seen, and a
  // form hidden to it could not be brought back.
  bool TrayAvailable() const;

  // The main form and its taskbar button go; the icon stays. Should the notification area go
  // away meanwhile, taking the icon with it, the main form is shown again.
  void HideMainForm();
  // The main form comes back from the minimised state with its taskbar button, is shown and
  // brought to the front, and a modal form over it with it.
  void ShowMainForm();

  // A left double click on the icon.
  TNotifyEvent OnDblClick;
  // The right button went down on the icon; ScreenPos is the pointer. Runs before PopupMenu opens.
  TContextPopupEvent OnContextPopup;

  // ---- For the hosts ----
  // A left click on the icon, or an activation where the desktop reports no clicks, at timeMs
  // on the host's clock. Two within the double-click time are a double click; one alone does
  // nothing. So one rule serves the protocols that report clicks and those that only activate.
  void HandleActivation(std::int64_t timeMs);
  // The second press of a double click as the desktop reports it: it completes a click still
  // pending, and is passed over where the press came as a click of its own as well.
  void HandleDoubleClickPress(std::int64_t timeMs);
  void HandleContextPopup(TPoint screen);

private:
  void TrayWatchTimer(TObject* Sender);

  std::unique_ptr<TTrayIconPeer> FPeer;
  TTimer* TrayWatch = nullptr;  // runs while the main form is hidden to the icon
  std::string FHint;
  bool FIconVisible = false;
  std::optional<std::int64_t> PendingActivation;  // the first of a possible double click
};
