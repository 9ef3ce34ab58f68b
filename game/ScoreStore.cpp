// The score store's keys and its two writes. Each write opens its own access to the store and
// closes it again, so several running copies of the program can share it.
#include "game/ScoreStore.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "game/ScoreName.h"
#include "kit/Translation.h"
#include "platform/TApplication.h"
#include "platform/TDateTime.h"
#include "platform/TPlatformError.h"
#include "platform/store/TRegistry.h"
#include "platform/store/TerminalText.h"

std::string SalvageMessage(const std::string& path, const std::string& movedTo) {
  TRegistry store(path);
  const std::size_t saved = store.OpenKey(ScoresKey, false) ? store.GetValueNames().size() : 0;
  store.CloseKey();
  const std::string sentence = TranslatePlural(
      // TRANSLATORS: %1$s is the store's file, %2$s where it was moved, %3$s how many scores were saved.
      "The score store %1$s was damaged. It has been moved to %2$s, and %3$s score was saved in a new store.",
      "The score store %1$s was damaged. It has been moved to %2$s, and %3$s scores were saved in a new store.", saved);
  const std::string message = FormatText(sentence, {path, movedTo, std::to_string(saved)});
  // The terminal keeps it after the box is gone, as it keeps every other failure of the store.
  std::fprintf(stderr, "blinkshot: %s\n", TerminalText(message, message.size()).c_str());
  return message;
}

void SalvageScoreStore() {
  TRegistry store;
  const std::optional<std::string> movedTo = store.SalvageIfDamaged(Now());
  if (movedTo) TellSalvage(TStoreDamaged(GetDataFailed, ScoresKey, movedTo));
}

void TellSalvage(const TStoreDamaged& damage) {
  if (!damage.MovedTo) {
    Application->ShowException(std::runtime_error(TranslateError(damage)));
    return;
  }
  // Shown as an error, but the program goes on with the fresh store.
  Application->ShowException(TPlatformError(SalvageMessage(TRegistry::DefaultPath(), *damage.MovedTo)));
}

void RecordProgramPath() {
  TRegistry registry;
  registry.SetBusyTimeout(WindowBusyTimeout);
  registry.OpenKey(ProgramKey, true);
  try {
    registry.WriteString("", Application->ExeName());
  } catch (const TStoreBusy&) {
    // Left for the next start.
  }
  registry.CloseKey();
}

void RecordScore(TRegistry& store, const TDateTime& time, int score) {
  store.OpenKey(ScoresKey, true);
  store.WriteInteger(ScoreValueName(time), score);
  store.CloseKey();
}
