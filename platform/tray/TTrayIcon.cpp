#include "platform/tray/TTrayIcon.h"

#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "platform/THost.h"
#include "platform/TTimer.h"
#include "platform/menu/TPopupMenu.h"
#include "platform/tray/TTrayIconPeer.h"

// A desktop says nothing when its notification area goes (a panel restarting, a tray applet
// removed), so it is asked twice a second while the main form depends on it; not at all otherwise.
constexpr unsigned TrayWatchPeriod = 500;  // ms

TTrayIcon::TTrayIcon(TComponent* owner)
    : TComponent(owner), FPeer(Application->Host().CreateTrayIconPeer(*this)), TrayWatch(&CreateComponent<TTimer>()) {
  TrayWatch->SetEnabled(false);
  TrayWatch->SetInterval(TrayWatchPeriod);
  TrayWatch->OnTimer = [this](TObject* sender) { TrayWatchTimer(sender); };
}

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
  TrayWatch->SetEnabled(true);
}

// The taskbar button is asked for while the window is still hidden: a desktop decides on it
// when the window is mapped.
void TTrayIcon::ShowMainForm() {
  TForm& form = *Application->MainForm();
  form.SetShowInTaskbar(true);
  if (form.WindowState() == wsMinimized) form.Restore();
  form.Show();
  form.BringToFront();
  Application->BringModalFormForward();
  TrayWatch->SetEnabled(false);
}

// With the notification area gone, nothing would bring the hidden form back.
void TTrayIcon::TrayWatchTimer(TObject*) {
  if (Application->MainForm()->Visible())
    TrayWatch->SetEnabled(false);
  else if (!TrayAvailable())
    ShowMainForm();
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
