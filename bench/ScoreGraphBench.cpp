// ScoreGraphBench: one drawing of the score graph with 10 to 100,000 stored scores, against a raw
// SQLite scan of the same rows (open, read every name, type and data, close). Also prints where
// the drawing's time goes: opening and listing, sorting, reading, the rest. Times are processor
// time of the running thread. With many scores the rest also holds the allocator giving the
// freed heap back to the system after each paint and faulting it in again at the next; run with
// GLIBC_TUNABLES=glibc.malloc.trim_threshold=1073741824:glibc.malloc.mmap_threshold=1073741824
// to see the paint without it.
#include <sqlite3.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/ScoreGraph.h"
#include "game/ScoreStore.h"
#include "platform/FontSetup.h"
#include "platform/TBitmap.h"
#include "platform/TCanvas.h"
#include "platform/TDateTime.h"
#include "platform/TPlatformError.h"
#include "platform/TRegistry.h"

namespace {

using TClock = std::chrono::steady_clock;

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The processor time that action takes on this thread, in ms. On a machine shared with other
// work, wall time would also count the waits for a free core.
double Ms(const std::function<void()>& action) {
  const double before = ThreadCpuMs();
  action();
  return ThreadCpuMs() - before;
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The median time of action in ms, over enough runs to fill about half a second; prepare runs
// before each run, untimed.
double MedianMs(const std::function<void()>& action, const std::function<void()>& prepare = [] {}) {
  std::vector<double> times;
  const auto start = TClock::now();
  while (times.size() < 5 || (times.size() < 200 && TClock::now() - start < std::chrono::milliseconds(500))) {
    prepare();
    times.push_back(Ms(action));
  }
  return Median(times);
}

// The median times of a and b, run in turn so that both see the same load on the machine.
std::pair<double, double> MedianPairMs(const std::function<void()>& a, const std::function<void()>& b) {
  std::vector<double> timesA;
  std::vector<double> timesB;
  const auto start = TClock::now();
  while (timesA.size() < 5 || (timesA.size() < 200 && TClock::now() - start < std::chrono::seconds(1))) {
    timesA.push_back(Ms(a));
    timesB.push_back(Ms(b));
  }
  return {Median(timesA), Median(timesB)};
}

bool Execute(sqlite3* database, const char* sql) { return sqlite3_exec(database, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// count scores of 1 to 150 clicks, a second apart, written in one transaction around the store.
// A wide store has the least and the greatest 32-bit value as its first two scores, which
// no game writes but any other program can.
bool FillStore(const std::string& path, int count, bool wide) {
  if (!TRegistry(path).OpenKey(ScoresKey, true)) return false;
  sqlite3* database = nullptr;
  sqlite3_stmt* insert = nullptr;
  bool done = sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              Execute(database, "BEGIN") &&
              sqlite3_prepare_v2(database,
                                 "INSERT INTO reg_values (key_id, name, type, data)"
                                 " SELECT id, ?1, 4, ?2 FROM reg_keys WHERE path = ?3",
                                 -1, &insert, nullptr) == SQLITE_OK;
  std::mt19937 random(42);
  std::uniform_int_distribution<int> clicks(1, 150);
  for (int i = 0; done && i < count; ++i) {
    const int second = i;
    const std::string name = ScoreValueName(
        {2000 + second / 31536000, 1 + second / 2592000 % 12, 1 + second / 86400 % 28, second / 3600 % 24,
         second / 60 % 60, second % 60, i % 1000});
    const int score = wide && i < 2 ? (i == 0 ? INT32_MIN : INT32_MAX) : clicks(random);
    const unsigned char data[4] = {static_cast<unsigned char>(score), 0, 0, 0};
    sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(insert, 2, data, 4, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, ScoresKey, -1, SQLITE_STATIC);
    done = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
  }
  sqlite3_finalize(insert);
  done = done && Execute(database, "COMMIT");
  sqlite3_close(database);
  return done;
}

// The reference: every row of the scores key read straight from the file. Like the store's
// own connections it leaves the journal in place when it closes; otherwise every scan would
// delete it and the next paint make it anew, and each would time the other's housekeeping.
long long ScanRows(const std::string& path) {
  sqlite3* database = nullptr;
  sqlite3_stmt* scan = nullptr;
  long long bytes = 0;
  if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
      sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(database,
                         "SELECT name, type, data FROM reg_values"
                         " WHERE key_id = (SELECT id FROM reg_keys WHERE path = ?1)",
                         -1, &scan, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(scan, 1, ScoresKey, -1, SQLITE_STATIC);
    while (sqlite3_step(scan) == SQLITE_ROW)
      bytes += sqlite3_column_bytes(scan, 0) + sqlite3_column_int(scan, 1) + sqlite3_column_bytes(scan, 2);
  }
  sqlite3_finalize(scan);
  sqlite3_close(database);
  return bytes;
}

}  // namespace

int main() {
  char pattern[] = "/tmp/blinkshot-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::string folder = pattern;
  setenv("XDG_DATA_HOME", (folder + "/start").c_str(), 1);

  // The graph's box on the main window, drawn as its paint handler draws it: a fresh connection
  // to the store each time.
  EnsureHeadlessGui();
  const TSize box{489, 361};
  TBitmap buffer(box.Width, box.Height, 0);
  const auto drawGraph = [&] {
    TCanvas canvas(buffer);
    TRegistry store;
    store.OpenKey(ScoresKey, true);
    DrawScoreGraph(canvas, box, store);
  };

  // The drawing's parts: opening the key and listing it, sorting the names, reading every value,
  // and the rest (drawing, closing and freeing), all in ms. A "w" marks the wide store.
  std::printf("%8s %10s %10s %7s | %10s %8s %8s %8s\n", "scores", "paint ms", "scan ms", "ratio", "open+list", "sort",
              "read", "rest");
  bool ok = true;
  try {
    const std::pair<int, bool> stores[] = {{10, false}, {1000, false}, {10000, false}, {10000, true}, {100000, false}};
    for (const auto& [count, wide] : stores) {
      const std::string home = folder + "/" + std::to_string(count) + (wide ? "-wide" : "");
      setenv("XDG_DATA_HOME", home.c_str(), 1);
      const std::string path = TRegistry::DefaultPath();
      if (!FillStore(path, count, wide)) {
        std::fprintf(stderr, "ScoreGraphBench: cannot fill %s\n", path.c_str());
        ok = false;
        break;
      }
      volatile long long sink = 0;
      const auto [paint, scan] = MedianPairMs(drawGraph, [&] { sink = sink + ScanRows(path); });

      // The drawing's steps one by one, through the same public calls, each on a fresh connection
      // as every drawing has.
      std::vector<std::string> names;
      const double list = MedianMs([&] {
        TRegistry store;
        store.OpenKey(ScoresKey, true);
        names = store.GetValueNames();
      });
      std::vector<std::string> unsorted;
      const double sort = MedianMs([&] { SortStrings(unsorted); }, [&] { unsorted = names; });
      std::unique_ptr<TRegistry> listed;
      const double read = MedianMs(
          [&] {
            long long total = 0;
            for (const std::string& name : names) total += listed->ReadInteger(name);
            sink = sink + total;
          },
          [&] {
            listed = std::make_unique<TRegistry>();
            listed->OpenKey(ScoresKey, true);
            listed->GetValueNames();
          });
      listed.reset();
      const double rest = paint - list - sort - read;
      std::printf("%7d%s %10.3f %10.3f %6.2fx | %10.3f %8.3f %8.3f %8.3f\n", count, wide ? "w" : " ", paint, scan, paint / scan, list,
                  sort, read, rest);
    }
  } catch (const TPlatformError& error) {
    std::fprintf(stderr, "ScoreGraphBench: the graph reported \"%s\"\n", error.what());
    ok = false;
  }
  std::filesystem::remove_all(folder);
  return ok ? 0 : 1;
}
