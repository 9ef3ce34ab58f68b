// The score store's keys and its two writes. Each write opens its own access to the store and
// closes it again, so several running copies of the program can share it.
#include "game/ScoreStore.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "game/ScoreName.h"
#include "kit/Translation.h"
#include "platform/TApplication.h"
#include "platform/TDateTime.h"
#include "platform/TPlatformError.h"
#include "platform/store/TRegistry.h"
#include "platform/store/TerminalText.h"

namespace {

// The terminal keeps what the box said, and also learns which file and why.
void TellStoreFailure(const std::string& path, const std::string& message, const std::string& reason) {
  const std::string shown = path.empty() ? "(no home folder)" : path;
  std::fprintf(stderr, "blinkshot: %s: %s: %s\n", TerminalText(shown, shown.size()).c_str(), TerminalText(message).c_str(),
               reason.c_str());
}

// Every store the program opens tells its failures so, whichever part of the program opened it.
[[maybe_unused]] const bool StoreFailuresTold = (TRegistry::SetFailureTeller(TellStoreFailure), true);

}  // namespace

std::string ScoreStorePath() {
  const std::string folder = TRegistry::UserDataFolder();
  return folder.empty() ? "" : folder + "/blinkshot/registry.db";
}

std::string SalvageMessage(const std::string& path, const TSalvage& salvage) {
  std::string message;
  if (salvage.MovedTo) {
    TRegistry store(path);
    const std::size_t saved = store.OpenKey(ScoresKey, false) ? store.GetValueNames().size() : 0;
    store.CloseKey();
    const std::string sentence = TranslatePlural(
        // TRANSLATORS: %1$s is the store's file, %2$s where it was moved, %3$s how many scores were saved.
        "The score store %1$s was damaged. It has been moved to %2$s, and %3$s score was saved in a new store.",
        "The score store %1$s was damaged. It has been moved to %2$s, and %3$s scores were saved in a new store.", saved);
    message = FormatText(sentence, {path, *salvage.MovedTo, std::to_string(saved)});
  } else {
    // TRANSLATORS: %1$s is the store's file, %2$s why it could not be moved, such as "every name
    // for a copy beside it is taken".
    message = FormatText(Translate("The score store %1$s is damaged and could not be moved aside (%2$s). Move it "
                                   "elsewhere or remove it; until then, scores wait beside it to be stored."),
                         {path, Translate(salvage.Why.c_str())});
  }
  // The terminal keeps it after the box is gone, as it keeps every other failure of the store.
  std::fprintf(stderr, "blinkshot: %s\n", TerminalText(message, message.size()).c_str());
  return message;
}

void SalvageScoreStore() {
  TRegistry store(ScoreStorePath());
  if (const std::optional<TSalvage> salvage = store.SalvageIfDamaged(Now())) TellSalvage(*salvage);
}

void TellSalvage(const TSalvage& salvage) {
  // A store that could not be moved is found damaged again by every operation: the player hears
  // of it once.
  static bool toldStuck = false;
  if (!salvage.MovedTo && std::exchange(toldStuck, true)) return;
  // Shown as an error, but the program goes on, with the fresh store where there is one.
  Application->ShowException(TPlatformError(SalvageMessage(ScoreStorePath(), salvage)));
}

void RecordProgramPath() {
  TRegistry registry(ScoreStorePath());
  registry.SetBusyTimeout(WindowBusyTimeout);
  // Left for the next start when another process holds the store, or at the write.
  if (registry.OpenKey(ProgramKey, true).State == TKeyState::Busy) return;
  try {
    registry.WriteString("", Application->ExeName());
  } catch (const TStoreBusy&) {
  }
  registry.CloseKey();
}

void RecordScore(TRegistry& store, const TDateTime& time, int score) {
  store.OpenKey(ScoresKey, true);
  store.WriteInteger(ScoreValueName(time), score);
  store.CloseKey();
}
