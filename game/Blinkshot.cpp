// The program entry: the options answered without a window, then the desktop's host and the
// application on it, then the program's start-up.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "game/ScoreStore.h"
#include "game/CommandLine.h"
#include "game/ScoreTransfer.h"
#include "game/Startup.h"
#include "kit/Translation.h"
#include "generated/BuildSettings.h"
#include "platform/TApplication.h"
#include "platform/THost.h"
#include "platform/TPlatformError.h"
#include "platform/store/TRegistry.h"

namespace {

// A backup cut short by a full disk or a closed output must not look complete: every byte and
// the closing of standard output are checked.
int Finish(const TCommandResult& result) {
  const bool written =
      std::fwrite(result.Out.data(), 1, result.Out.size(), stdout) == result.Out.size() && std::fclose(stdout) == 0;
  const int error = errno;
  std::fputs(result.Err.c_str(), stderr);
  if (written) return result.Status;
  const std::string said = FormatText(Translate("the output could not be written: %s"), {std::strerror(error)});
  std::fprintf(stderr, "blinkshot: %s\n", said.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  StartTranslation();
  const TCommandLine command = ParseCommandLine(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
  switch (command.Command) {
    case TCommand::Help: std::fputs(UsageText().c_str(), stdout); return 0;
    case TCommand::Version: std::fputs(VersionText().c_str(), stdout); return 0;
    case TCommand::Export: {
      TRegistry store(ScoreStorePath());
      return Finish(ExportScores(store));
    }
    case TCommand::Import: {
      TRegistry store(ScoreStorePath());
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
