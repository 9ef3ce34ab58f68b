// BusyStoreBench: how long the window waits when a game ends, in wall time (the wait for the
// lock is no processor time), with the store free and with another connection holding its
// write lock. Against it: the same write waiting as long as the store's default busy timeout
// lets it, which is how long the window once froze. Prints the median and the longest of 50
// ends of a game each.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/PendingScores.h"
#include "game/ScoreStore.h"
#include "platform/TApplication.h"
#include "platform/store/TRegistry.h"
#include "platform/test/TTestHost.h"

namespace {

using TClock = std::chrono::steady_clock;

struct TFigures {
  double Median = 0, Longest = 0;  // ms
};

TFigures Measure(TTestHost& host, const std::function<void()>& action) {
  std::vector<double> times;
  for (int run = 0; run < 50; ++run) {
    ++host.LocalTime.Millisecond;
    const auto start = TClock::now();
    action();
    times.push_back(std::chrono::duration<double, std::milli>(TClock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back()};
}

}  // namespace

int main() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "blinkshot-busy-bench";
  std::filesystem::remove_all(folder);
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  TTestHost host;
  TApplication application(host);
  TPendingScores& scores = application.CreateComponent<TPendingScores>();
  const std::string store = ScoreStorePath();
  TRegistry(store).OpenKey(ScoresKey, true);

  const TFigures free = Measure(host, [&] { scores.Record(10); });
  sqlite3* holder = nullptr;
  sqlite3_open_v2(store.c_str(), &holder, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  const TFigures busy = Measure(host, [&] { scores.Record(10); });
  // One write as it was, for the reference: it waits the whole default timeout.
  TRegistry old(store);
  old.OpenKey(ScoresKey, true);
  const auto start = TClock::now();
  try {
    old.WriteInteger("reference", 1);
  } catch (const TStoreBusy&) {
  }
  const double reference = std::chrono::duration<double, std::milli>(TClock::now() - start).count();
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);

  std::printf("end of a game, store free:  median %7.2f ms, longest %7.2f ms\n", free.Median, free.Longest);
  std::printf("end of a game, store busy:  median %7.2f ms, longest %7.2f ms (%zu scores waiting)\n", busy.Median,
              busy.Longest, scores.Waiting().size());
  std::printf("one write with the default busy timeout: %.0f ms (%.0fx the longest busy end)\n", reference,
              reference / busy.Longest);
  std::filesystem::remove_all(folder);
  return 0;
}
