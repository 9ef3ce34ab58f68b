// An icon in the desktop's notification area, with a tooltip, a double-click event and a request
// for the context menu at the pointer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/TComponent.h"
#include "platform/TTypes.h"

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

  // A left double click on the icon.
  TNotifyEvent OnDblClick;
  // The right button went down on the icon; ScreenPos is the pointer.
  TContextPopupEvent OnContextPopup;

  // ---- For the hosts ----
  void HandleDblClick();
  void HandleContextPopup(TPoint screen);

private:
  std::unique_ptr<TTrayIconPeer> FPeer;
  std::string FHint;
  bool FIconVisible = false;
};
