// The application object: title, forms, the message loop, the timer queue and the one place
// where errors raised in handlers are caught and shown.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/TComponent.h"
#include "platform/TTimerQueue.h"
#include "platform/TTypes.h"

class THost;
class TForm;

class TApplication : public TComponent {
public:
  explicit TApplication(THost& host);
  ~TApplication() override;

  // Names the taskbar button and captions the error message boxes.
  std::string Title;

  // Kept for the program's start-up, which calls it before the first form as such programs
  // always have; this application has nothing to prepare there.
  void Initialize() {}
  // Creates a form owned by the application, then runs its creation handler. The first form
  // created is the main form.
  template <class T>
  void CreateForm(T*& reference) {
    T& form = CreateComponent<T>();
    reference = &form;
    if (FMainForm == nullptr) FMainForm = &form;
    form.AfterConstruction();
  }
  // Shows the main form and dispatches events until it closes.
  void Run();
  // Runs handler, as a handler of its own, once the first frame of a window is on the screen:
  // start-up work that must not hold the window back. Its owner outlives the loop.
  void AfterFirstFrame(std::function<void()> handler);
  void Terminate();
  bool Terminated() const { return FTerminated; }

  TForm* MainForm() const { return FMainForm; }
  // The form shown modally, if any: the others take no input meanwhile.
  TForm* ModalForm() const { return FModalForm; }
  void SetModalForm(TForm* form) { FModalForm = form; }
  // The modal form comes back from the minimised state and to the front: while it is out of
  // sight the forms it blocks would wait on a window the user cannot find.
  void BringModalFormForward();
  bool ModalFormMinimized() const;
  // The popups showing, oldest first: a sub-menu lies above the menu it came from.
  TForm* TopPopup() const { return FPopups.empty() ? nullptr : FPopups.back(); }
  void AddPopup(TForm& form);
  void RemovePopup(TForm& form);
  // The newest popup whose client area holds a screen point, if any.
  TForm* PopupAt(TPoint screen) const;
  // The running program file's full path.
  std::string ExeName() const;

  THost& Host() const { return FHost; }
  TTimerQueue& Timers() { return FTimers; }
  // Arms the host's wake-up for the earliest due timer.
  void RescheduleTimers();
  // The host's wake-up: runs the ticks that are due, each as a handler of its own.
  void FireTimers();
  // The pointer moved, or a form or a control moved, showed or hid: the hover polls wake.
  void HoverSceneChanged();

  // Runs one event handler. An error it raises ends it there; the message is shown in an error
  // box captioned with the title, or handed to OnException where the program set it, and the
  // program carries on.
  template <class F>
  void Dispatch(F&& handler) {
    try {
      handler();
    } catch (const std::exception& error) {
      if (OnException) {
        OnException(this, error);
      } else {
        ShowException(error);
      }
    }
  }
  void ShowException(const std::exception& error);
  std::function<void(TObject* Sender, const std::exception& error)> OnException;

private:
  THost& FHost;
  TTimerQueue FTimers;
  TForm* FMainForm = nullptr;
  TForm* FModalForm = nullptr;
  std::vector<TForm*> FPopups;
  bool FTerminated = false;
};

// The one application of the process, as the units reach it.
extern TApplication* Application;
