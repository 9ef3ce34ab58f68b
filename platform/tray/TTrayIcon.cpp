#include "platform/tray/TTrayIcon.h"

#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "platform/THost.h"
#include "platform/menu/TPopupMenu.h"
#include "platform/tray/TTrayIconPeer.h"

TTrayIcon::TTrayIcon(TComponent* owner)
    : TComponent(owner), FPeer(Application->Host().CreateTrayIconPeer(*this)) {}

TTrayIcon::~TTrayIcon() = default;

void TTrayIcon::SetIcon(const std::string& name) { FPeer->SetIcon(name); }

void TTrayIcon::SetHint(const std::string& value) {
  FHint = value;
  FPeer->SetToolTip(value);
}

void TTrayIcon::SetIconVisible(bool value) {
  FIconVisible = value;
  FPeer->SetVisible(value);
}

bool TTrayIcon::TrayAvailable() const { return FPeer->TrayAvailable(); }

void TTrayIcon::HideMainForm() {
  TForm& form = *Application->MainForm();
  form.Hide();
  if (form.ShowInTaskbar()) form.SetShowInTaskbar(false);
}

// The taskbar button is asked for while the window is still hidden: a desktop decides on it
// when the window is mapped.
void TTrayIcon::ShowMainForm() {
  TForm& form = *Application->MainForm();
  form.SetShowInTaskbar(true);
  if (form.WindowState() == wsMinimized) form.Restore();
  form.Show();
  form.BringToFront();
}

void TTrayIcon::HandleActivation(std::int64_t timeMs) {
  const bool second = PendingActivation && timeMs - *PendingActivation <= Application->Host().DoubleClickTimeMs();
  if (!second) {
    PendingActivation = timeMs;
    return;
  }
  PendingActivation.reset();
  Application->Dispatch([this] {
    if (OnDblClick) OnDblClick(this);
  });
}

void TTrayIcon::HandleDoubleClickPress(std::int64_t timeMs) {
  if (PendingActivation) HandleActivation(timeMs);
}

void TTrayIcon::HandleContextPopup(TPoint screen) {
  Application->Dispatch([this, screen] {
    if (OnContextPopup) OnContextPopup(this, screen);
    if (PopupMenu != nullptr) PopupMenu->Popup(screen.X, screen.Y);
  });
}
