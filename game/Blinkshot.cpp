// The program entry: the options answered without a window, then the desktop's host and the
// application on it, then the program's start-up.
#include <cstdio>
#include <span>
#include <string>

#include "game/CommandLine.h"
#include "game/ScoreTransfer.h"
#include "game/Startup.h"
#include "generated/BuildSettings.h"
#include "platform/TApplication.h"
#include "platform/THost.h"
#include "platform/TPlatformError.h"
#include "platform/store/TRegistry.h"

namespace {

int Finish(const TCommandResult& result) {
  std::fputs(result.Out.c_str(), stdout);
  std::fputs(result.Err.c_str(), stderr);
  return std::fflush(stdout) == 0 ? result.Status : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const TCommandLine command = ParseCommandLine(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
  switch (command.Command) {
    case TCommand::Help: std::fputs(UsageText().c_str(), stdout); return 0;
    case TCommand::Version: std::fputs(VersionText().c_str(), stdout); return 0;
    case TCommand::Export: {
      TRegistry store;
      return Finish(ExportScores(store));
    }
    case TCommand::Import: {
      TRegistry store;
      return Finish(ImportScores(store, command.File));
    }
    case TCommand::Invalid:
      std::fprintf(stderr, "blinkshot: %s\n%s", command.Error.c_str(), UsageText().c_str());
      return 2;
    case TCommand::Play: break;
  }
  std::unique_ptr<THost> host;
  try {
    host = CreateDesktopHost(argc, argv, std::string(AppId));
  } catch (const TPlatformError& error) {
    std::fprintf(stderr, "blinkshot: %s\n", error.what());
    return 1;
  }
  TApplication application(*host);
  StartBlinkshot(application);
  return 0;
}
