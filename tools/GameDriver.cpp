/*
 * Plays the game through clicks on the main form's buttons and steps of the host's clock. Form1
 * must exist before any of these functions is called.
 */
#include "tools/GameDriver.h"

#include "game/Unit1.h"
#include "kit/KX_Button.h"
#include "platform/test/TTestHost.h"

namespace {

constexpr int ClickSpacing = 100;  // ms
constexpr int GameLength = GameTicks * TickInterval;  // ms

}  // namespace

void ClickBlock(TTestHost& host) { host.ClickControl(*Form1->KX_Button1); }

void StartGame(TTestHost& host, int clicks) {
  host.ClickControl(*Form1->KX_Button3);
  for (int i = 0; i < clicks; ++i) {
    ClickBlock(host);
    host.Advance(ClickSpacing);
  }
}

void PlayGame(TTestHost& host, int clicks) {
  StartGame(host, clicks);
  // The clicks have already used 100 ms each, so a whole game length on top of them goes past the
  // end.
  host.Advance(GameLength + ContinueGuard);
}

void PlayUpToAGame(TTestHost& host) {
  for (int clicks : {21, 34, 28, 40, 37, 45}) {
    ++host.LocalTime.Minute;
    PlayGame(host, clicks);
    host.ClickControl(*Form1->KX_Button2);  // "Continue"
    host.ClickControl(*Form1->KX_Button7);  // "Back"
  }
  ++host.LocalTime.Minute;
  // Leaves the game running, 1200 ms after its start.
  StartGame(host, 12);
}
