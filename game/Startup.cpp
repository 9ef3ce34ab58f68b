#include "game/Startup.h"

#include <stdexcept>

#include "about/KX_About.h"
#include "game/ScoreStore.h"
#include "game/Unit1.h"
#include "kit/Translation.h"
#include "platform/TApplication.h"
#include "platform/store/TRegistry.h"

void StartBlinkshot(TApplication& application) {
  application.Initialize();
  application.Title = "Blinkshot";
  // The platform keeps its sentences in English; the player reads them in their language.
  application.OnException = [&application](TObject*, const std::exception& error) {
    // A store found damaged while the program ran has been moved aside: the player hears that,
    // not the operation that found it.
    if (const auto* damage = dynamic_cast<const TStoreDamaged*>(&error)) return TellSalvage(damage->Salvage);
    application.ShowException(std::runtime_error(TranslateError(error)));
  };
  // The about window is not in the first frame: it is made right after it, before what runs
  // then may show a box over the window (a box leaves the tray's "About" at hand).
  application.AfterFirstFrame([&application] { application.CreateForm(FormAbout); });
  application.CreateForm(Form1);
  application.Run();
}
