// The program entry: the application, its title, the main window, then the message loop.
#include "game/Unit1.h"
#include "platform/TApplication.h"
#include "platform/qt/TQtHost.h"

int main(int argc, char** argv) {
  TQtHost host(argc, argv);
  TApplication application(host);
  Application->Initialize();
  Application->Title = "Blinkshot";
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}
