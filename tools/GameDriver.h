// Plays Blinkshot on the test host: whole games and clicks on the block. The program starts
// with StartBlinkshot, exactly as the real one does.
#pragma once

#include "game/Startup.h"

class TTestHost;

// "START!", then clicks clicks on the block a tenth of a second apart, then waits for time's up
// and until "Continue" takes clicks.
void PlayGame(TTestHost& host, int clicks);
// Clicks the block where it stands now.
void ClickBlock(TTestHost& host);
