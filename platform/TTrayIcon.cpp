/*
 * Settings go out to a peer that the host creates for this icon; clicks come back through the
 * Handle methods, which raise the events inside the application's Dispatch.
 */
#include "platform/TTrayIcon.h"

#include "platform/TApplication.h"
#include "platform/THost.h"
#include "platform/TTrayIconPeer.h"

TTrayIcon::TTrayIcon(TComponent* owner)
    : TComponent(owner), FPeer(Application->Host().CreateTrayIconPeer(*this)) {}

// Defined here because the header only forward-declares the peer that the unique_ptr deletes.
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

void TTrayIcon::HandleDblClick() {
  Application->Dispatch([this] {
    if (OnDblClick) OnDblClick(this);
  });
}

void TTrayIcon::HandleContextPopup(TPoint screen) {
  Application->Dispatch([this, screen] {
    if (OnContextPopup) OnContextPopup(this, screen);
  });
}
