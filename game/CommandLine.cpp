#include "game/CommandLine.h"

#include <string_view>

#include "generated/BuildSettings.h"
#include "platform/store/TRegistry.h"

TCommandLine ParseCommandLine(std::span<const char* const> arguments) {
  if (arguments.empty()) return {};
  const std::string_view first = arguments[0];
  if (first == "--import") {
    if (arguments.size() != 2) return {TCommand::Invalid, "--import takes one scores file", {}};
    return {TCommand::Import, {}, arguments[1]};
  }
  if (arguments.size() > 1) return {TCommand::Invalid, "one option at a time", {}};
  if (first == "--help" || first == "-h") return {TCommand::Help, {}, {}};
  if (first == "--version") return {TCommand::Version, {}, {}};
  if (first == "--export") return {TCommand::Export, {}, {}};
  return {TCommand::Invalid, "unknown option '" + std::string(first) + "'", {}};
}

std::string UsageText() {
  return "Usage: blinkshot [--help | --version | --export | --import FILE]\n"
         "A mouse-reflex game: click a small, faint block as often as you can in fifteen seconds.\n"
         "\n"
         "  --help         show this help and exit\n"
         "  --version      show the version, the copyright line, the web address and where the\n"
         "                 scores are kept, and exit\n"
         "  --export       write every stored score to standard output as CSV: a header line,\n"
         "                 then the time each game ended and its score, oldest first\n"
         "  --import FILE  add the games of such a file that the store lacks; games already\n"
         "                 stored keep their scores. A wrong line stops it, and nothing is added\n"
         "\n"
         "Keys: Enter or Space presses the screen's main button, Escape goes back, Ctrl+Q quits.\n";
}

std::string VersionText() {
  const std::string store = TRegistry::DefaultPath();
  return "Blinkshot " + std::string(ProgramVersion) + "\n" + std::string(CopyrightLine) + "\n" + std::string(WebAddress) +
         "\nScores: " + (store.empty() ? "nowhere (no home folder)" : store) + "\n";
}
