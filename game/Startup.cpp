#include "game/Startup.h"

#include "game/Unit1.h"
#include "platform/TApplication.h"

void StartBlinkshot(TApplication& application) {
  application.Initialize();
  application.Title = "Blinkshot";
  application.CreateForm(Form1);
  application.Run();
}
