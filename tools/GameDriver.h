// Plays Blinkshot on the test host: whole games and clicks on the block. The program starts
// with StartBlinkshot, exactly as the real one does.
#pragma once

#include "game/Startup.h"

class TTestHost;

// "START!", then clicks clicks on the block a tenth of a second apart, then waits for time's up
// and until "Continue" takes clicks.
void PlayGame(TTestHost& host, int clicks);
// "START!", then clicks clicks on the block a tenth of a second apart; the game goes on.
void StartGame(TTestHost& host, int clicks);
// From the title screen: a few whole games a minute apart, each followed by its graph and back
// to the title screen, so that the graph has a line to draw; then a game twelve clicks in, a
// minute later still.
void PlayUpToAGame(TTestHost& host);
// Clicks the block where it stands now.
void ClickBlock(TTestHost& host);
