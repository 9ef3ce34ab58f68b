// Plays Blinkshot on the test host in a process of its own, for tests that kill the program.
//   GamePlayer CLICKS   starts the program, plays one game of CLICKS clicks, prints each score
//                       still waiting for the store as "NAME VALUE" and every message box as
//                       "box: TEXT", then "ended", and waits to be killed
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "game/PendingScores.h"
#include "game/Unit1.h"
#include "platform/TApplication.h"
#include "platform/test/TTestHost.h"
#include "tools/GameDriver.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: GamePlayer CLICKS\n");
    return 2;
  }
  TTestHost host;
  TApplication application(host);
  StartBlinkshot(application);
  PlayGame(host, std::atoi(argv[1]));
  for (const TPendingScores::TScore& score : Form1->PendingScores->Waiting())
    std::printf("%s\n", JournalLine(score).c_str());
  for (const TMessageBox& box : host.MessageBoxes) std::printf("box: %s\n", box.Text.c_str());
  std::printf("ended\n");
  std::fflush(stdout);
  for (;;) pause();
}
