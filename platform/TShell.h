// What the program asks of the desktop's shell.
#pragma once

#include <string>

// Opens a web address in the user's browser. Nothing is started through a command line, so the
// address cannot run anything; a desktop that cannot open it says nothing.
void ShellOpenUrl(const std::string& url);
