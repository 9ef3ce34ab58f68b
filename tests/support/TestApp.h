// A test host with an application on it: the ground every form test stands on.
#pragma once

#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "platform/test/TTestHost.h"

struct TTestApp {
  TTestHost Host;
  TApplication App{Host};

  TTestApp() { App.Title = "Blinkshot"; }

  // A shown form of the given client size, owned by the application.
  TForm& MakeForm(int width = 200, int height = 100) {
    TForm* form = nullptr;
    App.CreateForm(form);
    form->SetClientSize(width, height);
    form->Show();
    Host.ProcessPendingPaints();
    return *form;
  }
};
