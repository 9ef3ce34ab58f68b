#include "platform/TApplication.h"

#include <cassert>

#include "platform/TDateTime.h"
#include "platform/TForm.h"
#include "platform/THost.h"

TApplication* Application = nullptr;

TApplication::TApplication(THost& host) : TComponent(nullptr), FHost(host) {
  assert(Application == nullptr && "one application at a time");
  Application = this;
}

TApplication::~TApplication() {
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
  FHost.ScheduleWakeup(due ? *due : -1);
}

void TApplication::FireTimers() {
  FTimers.FireDue(FHost.NowMs(), FHost.TimerSlackMs());
  RescheduleTimers();
}

void TApplication::ShowException(const std::exception& error) { FHost.ShowErrorBox(Title, error.what()); }

TDateTime Now() { return Application->Host().LocalDateTime(); }
