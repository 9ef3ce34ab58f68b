// The program entry: the desktop's host and the application on it, then the program's start-up.
#include "game/Startup.h"
#include "platform/TApplication.h"
#include "platform/THost.h"

int main(int argc, char** argv) {
  const std::unique_ptr<THost> host = CreateDesktopHost(argc, argv);
  TApplication application(*host);
  StartBlinkshot(application);
  return 0;
}
