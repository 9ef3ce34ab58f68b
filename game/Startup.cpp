#include "game/Startup.h"

#include <stdexcept>

#include "about/KX_About.h"
#include "game/Unit1.h"
#include "kit/Translation.h"
#include "platform/TApplication.h"

void StartBlinkshot(TApplication& application) {
  application.Initialize();
  application.Title = "Blinkshot";
  // The platform keeps its sentences in English; the player reads them in their language.
  application.OnException = [&application](TObject*, const std::exception& error) {
    application.ShowException(std::runtime_error(TranslateError(error)));
  };
  application.CreateForm(Form1);
  application.CreateForm(FormAbout);
  application.Run();
}
