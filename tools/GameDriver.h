// Plays Blinkshot on the test host: starts it as the program entry does and plays whole games.
#pragma once

class TApplication;
class TTestHost;

// The program entry's steps before the message loop, then the loop's first showing.
void StartBlinkshot(TApplication& application);
// "START!", then clicks clicks on the block a tenth of a second apart, then waits for time's up.
void PlayGame(TTestHost& host, int clicks);
// Clicks the block where it stands now.
void ClickBlock(TTestHost& host);
