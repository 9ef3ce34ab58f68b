#include "game/Startup.h"

#include "about/KX_About.h"
#include "game/Unit1.h"
#include "platform/TApplication.h"

void StartBlinkshot(TApplication& application) {
  application.Initialize();
  application.Title = "Blinkshot";
  application.CreateForm(Form1);
  application.CreateForm(FormAbout);
  application.Run();
}
