// The score store's names and its two writes. Each write opens its own access to the store and
// closes it again, so several running copies of the program can share it.
#include "game/ScoreStore.h"

#include <optional>

#include "game/PendingScores.h"
#include "platform/TApplication.h"
#include "platform/TDateTime.h"
#include "platform/TPlatformError.h"
#include "platform/store/TRegistry.h"

std::string TwoDigits(int n) {
  const std::string digits = std::to_string(n);
  return n < 10 ? "0" + digits : digits;
}

std::string ThreeDigits(int n) {
  const std::string digits = TwoDigits(n);
  return n < 100 ? "0" + digits : digits;
}

std::string ScoreValueName(const TDateTime& time) {
  return TwoDigits(time.Year) + "*" + TwoDigits(time.Month) + "*" + TwoDigits(time.Day) + "*" +
         TwoDigits(time.Hour) + "*" + TwoDigits(time.Minute) + "*" + TwoDigits(time.Second) + "*" +
         ThreeDigits(time.Millisecond);
}

void SalvageScoreStore() {
  TRegistry store;
  const std::optional<std::string> movedTo = store.SalvageIfDamaged(Now());
  if (!movedTo) return;
  const std::size_t saved = store.OpenKey(ScoresKey, false) ? store.GetValueNames().size() : 0;
  store.CloseKey();
  // Shown as an error, but the start goes on with the fresh store.
  Application->ShowException(TPlatformError("The score store " + store.Path() + " was damaged. It has been moved to " +
                                            *movedTo + ", and " + std::to_string(saved) +
                                            (saved == 1 ? " score was" : " scores were") + " saved in a new store."));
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
