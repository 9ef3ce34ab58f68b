// Whether Qt will find a display to open, judged from the environment before Qt starts: Qt
// ends the whole process when its window system cannot start.
#pragma once

#include <string>

// Empty when a display can be opened; otherwise a sentence saying why not and how to choose one.
// Each argument is the environment variable of that name, null when unset.
std::string FindDisplayProblem(const char* display, const char* waylandDisplay, const char* qtPlatform);
