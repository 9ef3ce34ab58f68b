// Writes scores into a store file the way the game records them, for tests that kill it or run
// several copies at once; and checks a store afterwards.
//   ScoreWriter write FILE WRITER COUNT  writes COUNT scores (0: until killed), printing
//                                        "NAME VALUE" once each write has returned
//   ScoreWriter fill FILE COUNT          writes COUNT scores in one transaction and folds the
//                                        journal into the store file
//   ScoreWriter check FILE               prints SQLite's integrity check, then "NAME VALUE"
//                                        for every stored score
//   ScoreWriter hold FILE                takes the store's write lock, as another copy or a
//                                        backup tool in the middle of a write, prints "held",
//                                        and lets go at SIGTERM, printing "released"
//   ScoreWriter hold-exclusive FILE      the same, but holds the store as a program in SQLite's
//                                        exclusive locking mode does: nobody else may even read
#include <signal.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/ScoreName.h"
#include "game/ScoreStore.h"
#include "platform/TDateTime.h"
#include "platform/TPlatformError.h"
#include "platform/store/TRegistry.h"

namespace {

// Score index of writer as a game's end time: the writer picks the year, so the names of
// different writers never meet, and the index walks through the milliseconds of a day.
TDateTime ScoreTime(int writer, int index) {
  TDateTime time;
  time.Year = 2000 + writer;
  time.Hour = index / 3600000 % 24;
  time.Minute = index / 60000 % 60;
  time.Second = index / 1000 % 60;
  time.Millisecond = index % 1000;
  return time;
}

int WriteScores(const std::string& file, int writer, int count) {
  for (int index = 0; count == 0 || index < count; ++index) {
    TRegistry store(file);
    const TDateTime time = ScoreTime(writer, index);
    const int score = index + 1;
    RecordScore(store, time, score);
    std::printf("%s %d\n", ScoreValueName(time).c_str(), score);
    std::fflush(stdout);
  }
  return 0;
}

int FillStore(const std::string& file, int count) {
  if (!TRegistry(file).OpenKey(ScoresKey, true)) return 1;
  sqlite3* database = nullptr;
  sqlite3_stmt* insert = nullptr;
  bool done = sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(database,
                                 "INSERT INTO reg_values (key_id, name, type, data)"
                                 " SELECT id, ?1, 4, ?2 FROM reg_keys WHERE path = ?3",
                                 -1, &insert, nullptr) == SQLITE_OK;
  for (int index = 0; done && index < count; ++index) {
    const std::string name = ScoreValueName(ScoreTime(0, index));
    const unsigned char data[4] = {static_cast<unsigned char>(index % 100 + 1), 0, 0, 0};
    sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(insert, 2, data, 4, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, ScoresKey, -1, SQLITE_STATIC);
    done = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
  }
  sqlite3_finalize(insert);
  done = done && sqlite3_exec(database, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(database);
  return done ? 0 : 1;
}

int CheckStore(const std::string& file) {
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;
  const int result = sqlite3_exec(
      database, "PRAGMA integrity_check",
      [](void*, int, char** values, char**) {
        std::printf("%s\n", values[0]);
        return 0;
      },
      nullptr, nullptr);
  sqlite3_close(database);
  if (result != SQLITE_OK) return 1;

  TRegistry store(file);
  if (!store.OpenKey(ScoresKey, false)) return 0;
  for (const std::string& name : store.GetValueNames()) std::printf("%s %d\n", name.c_str(), store.ReadInteger(name));
  return 0;
}

int HoldStore(const std::string& file, bool exclusive) {
  sigset_t release;
  sigemptyset(&release);
  sigaddset(&release, SIGTERM);
  sigprocmask(SIG_BLOCK, &release, nullptr);
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
      (exclusive && sqlite3_exec(database, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) ||
      sqlite3_exec(database, exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close(database);
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  int signal = 0;
  sigwait(&release, &signal);
  const bool done = sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(database);
  std::printf("released\n");
  return done ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "write" && argc == 5) return WriteScores(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (mode == "fill" && argc == 4) return FillStore(argv[2], std::atoi(argv[3]));
    if (mode == "check" && argc == 3) return CheckStore(argv[2]);
    if (mode == "hold" && argc == 3) return HoldStore(argv[2], false);
    if (mode == "hold-exclusive" && argc == 3) return HoldStore(argv[2], true);
  } catch (const TPlatformError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  std::fprintf(stderr, "usage: ScoreWriter write FILE WRITER COUNT | ScoreWriter fill FILE COUNT | ScoreWriter check FILE |"
               " ScoreWriter hold[-exclusive] FILE\n");
  return 2;
}
