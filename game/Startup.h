// The program's start-up, the same for the real program, the tests and the screens tool.
#pragma once

class TApplication;

// Titles the application, has its errors shown in the player's language, creates the main
// window and then the about window, hidden, and runs the message loop, which first shows the
// main window.
void StartBlinkshot(TApplication& application);
