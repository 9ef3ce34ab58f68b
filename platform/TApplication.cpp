/*
 * Ties the host's message loop to the forms, popups and timers. The host's wake-up enters at
 * FireTimers, which runs each due tick through Dispatch, so an error ends that tick and not the
 * loop, and then hands the queue's next due time back to the host. The main form must exist before
 * Run, which otherwise returns at once.
 */
#include "platform/TApplication.h"

#include <algorithm>
#include <cassert>

#include "platform/TForm.h"
#include "platform/THost.h"
#include "platform/TTimer.h"

TApplication* Application = nullptr;

TApplication::TApplication(THost& host) : TComponent(nullptr), FHost(host) {
  assert(Application == nullptr && "one application at a time");
  Application = this;
}

TApplication::~TApplication() {
  // Done here, while Application and the members still stand, so that the owned components'
  // destructors can reach both.
  DestroyComponents();
  Application = nullptr;
}

void TApplication::Run() {
  if (FMainForm == nullptr || FTerminated) return;
  FMainForm->Show();
  FHost.RunMessageLoop();
}

void TApplication::Terminate() {
  FTerminated = true;
  FHost.QuitMessageLoop();
}

std::string TApplication::ExeName() const { return FHost.ExecutablePath(); }

void TApplication::RescheduleTimers() {
  const auto due = FTimers.NextDue();
  // With nothing due the host is given -1 in place of a time.
  FHost.ScheduleWakeup(due ? *due : -1);
}

void TApplication::FireTimers() {
  // One tick at a time, asking the queue again after each: a tick may stop, start or destroy
  // timers, or run a nested loop that fires timers itself.
  while (TTimer* due = FTimers.TakeDue(FHost.NowMs(), FHost.TimerSlackMs()))
    Dispatch([due] { due->Tick(); });
  RescheduleTimers();
}

void TApplication::HoverSceneChanged() {
  FTimers.WakeSleepers(FHost.NowMs());
  RescheduleTimers();
}

void TApplication::BringModalFormForward() {
  if (FModalForm == nullptr) return;
  if (FModalForm->WindowState() == wsMinimized) FModalForm->Restore();
  FModalForm->BringToFront();
}

bool TApplication::ModalFormMinimized() const {
  return FModalForm != nullptr && FModalForm->WindowState() == wsMinimized;
}

void TApplication::AddPopup(TForm& form) {
  // A popup already listed keeps its place: adding it again neither raises it nor leaves a second
  // entry.
  if (std::find(FPopups.begin(), FPopups.end(), &form) == FPopups.end()) FPopups.push_back(&form);
}

void TApplication::RemovePopup(TForm& form) { std::erase(FPopups, &form); }

TForm* TApplication::PopupAt(TPoint screen) const {
  // Searched from the back, so that where popups overlap the newer one, which lies above, wins.
  for (auto popup = FPopups.rbegin(); popup != FPopups.rend(); ++popup) {
    const TPoint origin = (*popup)->ClientOrigin();
    if (Bounds(origin.X, origin.Y, (*popup)->ClientWidth(), (*popup)->ClientHeight()).Contains(screen)) return *popup;
  }
  return nullptr;
}

void TApplication::AfterFirstFrame(std::function<void()> handler) {
  FHost.AfterFirstFrame([this, handler = std::move(handler)] { Dispatch(handler); });
}

void TApplication::ShowException(const std::exception& error) { FHost.ShowErrorBox(Title, error.what()); }
