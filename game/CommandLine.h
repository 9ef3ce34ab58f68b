// The program's command line: the few options it answers without opening a window.
#pragma once

#include <span>
#include <string>

enum class TCommand { Play, Help, Version, Export, Import, Invalid };

struct TCommandLine {
  TCommand Command = TCommand::Play;
  std::string Error;  // for Invalid: what was wrong, in a sentence
  std::string File;   // for Import: the scores file
};

// The arguments after the program's name.
TCommandLine ParseCommandLine(std::span<const char* const> arguments);

// What --help prints; also the usage shown after a wrong option.
std::string UsageText();
// What --version prints: the version, the copyright line, the web address and the store's path.
std::string VersionText();
