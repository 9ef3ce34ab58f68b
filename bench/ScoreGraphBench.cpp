// ScoreGraphBench: one drawing of the score graph with 10 to 1,000,000 stored scores, and with a
// million values of foreign names, against a raw SQLite scan of the same rows on a kept
// connection with kept statements (look the key up, read every name, type and short data), and the heap a
// drawing needs beyond what the scan needs. Also prints where the drawing's time goes: opening
// and closing the key, reading the scores, and drawing them. Times are processor time of the
// running thread. Give sizes as arguments to run only those.
#include <malloc.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchTable.h"
#include "bench/FilledStore.h"
#include "game/ScoreGraph.h"
#include "game/ScoreName.h"
#include "game/ScoreStore.h"
#include "game/ScoreTally.h"
#include "kit/KX_Color.h"
#include "platform/TBitmap.h"
#include "platform/TCanvas.h"
#include "platform/TDateTime.h"
#include "platform/TPlatformError.h"
#include "platform/services/FontSetup.h"
#include "platform/store/TRegistry.h"

// ---- Heap accounting ----

namespace {

std::atomic<bool> Counting{false};
std::atomic<long long> BytesInUse{0};  // since counting began; below 0 when older blocks are freed
std::atomic<long long> PeakBytes{0};

}  // namespace

// Every allocation of the process, Qt's and SQLite's included, goes through these replacements
// of the C allocator: glibc's own allocator does the work, and while counting is on the bytes in
// use are added up, so that the highest point a drawing reaches is known exactly. The
// allocator's statistics (mallinfo2) only tell the bytes in use at the moment they are asked
// for, and resident memory also holds what the allocator keeps once it is freed.
// AddressSanitizer brings an allocator of its own, which these would go around: a sanitized
// build of the benchmark measures time only.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool HeapIsCounted = false;
#else
constexpr bool HeapIsCounted = true;

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

void CountBytes(long long bytes) {
  const long long now = BytesInUse.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  long long peak = PeakBytes.load(std::memory_order_relaxed);
  while (now > peak && !PeakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

long long BlockSize(void* block) { return block == nullptr ? 0 : static_cast<long long>(malloc_usable_size(block)); }

void* Counted(void* block) {
  if (Counting.load(std::memory_order_relaxed)) CountBytes(BlockSize(block));
  return block;
}

}  // namespace

extern "C" {
void* malloc(std::size_t size) noexcept { return Counted(__libc_malloc(size)); }
void* calloc(std::size_t count, std::size_t size) noexcept { return Counted(__libc_calloc(count, size)); }
void* memalign(std::size_t alignment, std::size_t size) noexcept { return Counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return memalign(alignment, size); }
void* valloc(std::size_t size) noexcept { return memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size); }
int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
  *block = memalign(alignment, size);
  return *block == nullptr && size != 0 ? ENOMEM : 0;
}
void free(void* block) noexcept {
  if (Counting.load(std::memory_order_relaxed)) CountBytes(-BlockSize(block));
  __libc_free(block);
}
void* realloc(void* block, std::size_t size) noexcept {
  if (!Counting.load(std::memory_order_relaxed)) return __libc_realloc(block, size);
  const long long before = BlockSize(block);
  void* moved = __libc_realloc(block, size);
  // A failed realloc leaves the block as it was; one to size 0 frees it.
  if (moved != nullptr || size == 0) CountBytes(BlockSize(moved) - before);
  return moved;
}
}
#endif

namespace {

struct THeapUse {
  long long Peak = 0;  // bytes in use at the highest point, over those in use before
  long long Kept = 0;  // bytes still in use afterwards, over those in use before
};

THeapUse MeasureHeap(const std::function<void()>& action) {
  BytesInUse = 0;
  PeakBytes = 0;
  Counting = true;
  action();
  Counting = false;
  return {PeakBytes.load(), BytesInUse.load()};
}

// The process's resident memory in bytes, from VmRSS.
long long ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string field;
  long long kilobytes = 0;
  while (status >> field) {
    if (field == "VmRSS:") {
      status >> kilobytes;
      break;
    }
  }
  return kilobytes * 1024;
}

// ---- Timing ----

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

// The median time of each action in ms. They run in turn, round after round, so that each sees
// the same load on the machine, for five rounds at least and about a second.
std::vector<double> MedianRoundsMs(const std::vector<std::function<void()>>& actions) {
  std::vector<std::vector<double>> times(actions.size());
  const auto start = TClock::now();
  while (times[0].size() < 5 || (times[0].size() < 200 && TClock::now() - start < std::chrono::seconds(1)))
    for (std::size_t i = 0; i < actions.size(); ++i) times[i].push_back(Ms(actions[i]));
  std::vector<double> medians;
  for (const std::vector<double>& runs : times) medians.push_back(Median(runs));
  return medians;
}

// ---- The store ----

// The reference: every row of the scores key read straight from the file as the program reads
// it, and no more: on a connection kept open between scans, with its key lookup and its pass
// over the table kept prepared, as the program keeps its own, each row's name, type and short
// data read. Like the program's, the connection stays on one thread and takes no lock at each
// call: SQLite's locks cost the scan an eighth of its time.
class TRawScan {
public:
  explicit TRawScan(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &Database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) return;
    // Like the store's own connections it leaves the journal in place when it closes.
    sqlite3_db_config(Database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_prepare_v2(Database, "SELECT id FROM reg_keys WHERE path = ?1", -1, &Key, nullptr);
    sqlite3_prepare_v2(Database,
                       "SELECT name, type, CASE WHEN typeof(data) = 'blob' AND length(data) <= 4 THEN data END"
                       " FROM reg_values NOT INDEXED WHERE key_id = ?1",
                       -1, &Rows, nullptr);
  }
  ~TRawScan() {
    sqlite3_finalize(Rows);
    sqlite3_finalize(Key);
    sqlite3_close(Database);
  }
  TRawScan(const TRawScan&) = delete;
  TRawScan& operator=(const TRawScan&) = delete;

  long long Scan() const {
    long long bytes = 0;
    if (sqlite3_bind_text(Key, 1, ScoresKey, -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(Key) == SQLITE_ROW) {
      sqlite3_bind_int64(Rows, 1, sqlite3_column_int64(Key, 0));
      sqlite3_reset(Key);
      while (sqlite3_step(Rows) == SQLITE_ROW)
        bytes += sqlite3_column_bytes(Rows, 0) + sqlite3_column_int(Rows, 1) + sqlite3_column_bytes(Rows, 2);
    }
    sqlite3_reset(Rows);
    sqlite3_reset(Key);
    return bytes;
  }

private:
  sqlite3* Database = nullptr;
  sqlite3_stmt* Key = nullptr;
  sqlite3_stmt* Rows = nullptr;
};

// ---- Figures ----

// 1000000 as "1,000,000".
std::string WithThousands(long long n) {
  const std::string digits = std::to_string(n);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string Megabytes(long long bytes) { return Figure(static_cast<double>(bytes) / (1 << 20)) + " MB"; }

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {10, 1000, 10000, 100000, 1000000};
  // Each size in the program's names, then the largest in foreign names.
  struct TStore {
    int Count;
    TNames Names;
    std::string What() const { return WithThousands(Count) + (Names == TNames::Own ? " scores" : " foreign names"); }
  };
  std::vector<TStore> stores;
  for (const int count : sizes) stores.push_back({count, TNames::Own});
  stores.push_back({*std::max_element(sizes.begin(), sizes.end()), TNames::Foreign});

  char pattern[] = "/tmp/blinkshot-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::string folder = pattern;

  // The graph's box on the main window, drawn as the window paints it: over the form's
  // background, through a store object of its own each time.
  EnsureHeadlessGui();
  const TSize box{489, 361};
  TBitmap buffer(box.Width, box.Height, 0);
  const auto drawGraph = [&] {
    TCanvas canvas(buffer);
    canvas.Brush.Color = FormColor;
    canvas.FillRect({0, 0, box.Width, box.Height});
    TRegistry store(ScoreStorePath());
    store.OpenKey(ScoresKey, true);
    DrawScoreGraph(canvas, box, store);
  };

  // The drawing's parts, each on a fresh connection as every drawing has: opening and closing
  // the key, reading every score, and the rest, which is the drawing itself.
  // Memory, in MB: the heap's highest point during one drawing and during one scan, over what
  // was in use before, and what the drawing leaves in use ("kept", in bytes). That is each
  // size's second drawing: the first lays out the labels' texts, which the text engine keeps in
  // a cache of its own, and it is this one that shows how much more memory the process holds
  // afterwards ("resident"), as the allocator keeps what is freed; the run's first drawing also
  // loads the fonts.
  std::printf("%21s %9s %9s %6s | %6s %8s %6s | %8s %7s %6s %9s\n", "store", "paint ms", "scan ms", "ratio", "open",
              "read", "draw", "paint MB", "scan MB", "kept B", "resident");
  bool ok = true;
  struct TRow {
    TStore Store;
    double Paint, Scan;
    THeapUse PaintHeap, ScanHeap;
  };
  std::vector<TRow> rows;
  try {
    for (const TStore& filled : stores) {
      setenv("XDG_DATA_HOME", (folder + "/" + std::to_string(filled.Count) + (filled.Names == TNames::Own ? "" : "-foreign")).c_str(), 1);
      const std::string path = ScoreStorePath();
      if (!FillStore(path, filled.Count, filled.Names)) {
        std::fprintf(stderr, "ScoreGraphBench: cannot fill %s\n", path.c_str());
        ok = false;
        break;
      }
      volatile long long sink = 0;
      const TRawScan raw(path);
      const auto scanRows = [&] { sink = sink + raw.Scan(); };
      const long long residentBefore = ResidentBytes();
      drawGraph();
      const long long resident = ResidentBytes() - residentBefore;
      const THeapUse paintHeap = MeasureHeap(drawGraph);
      const THeapUse scanHeap = MeasureHeap(scanRows);
      const auto openKey = [] {
        TRegistry store(ScoreStorePath());
        store.OpenKey(ScoresKey, true);
      };
      const auto readScores = [&] {
        TRegistry store(ScoreStorePath());
        store.OpenKey(ScoresKey, true);
        sink = sink + TallyScores(store).Count;
      };
      const std::vector<double> medians = MedianRoundsMs({drawGraph, scanRows, openKey, readScores});
      const double paint = medians[0];
      const double scan = medians[1];
      const double open = medians[2];
      const double read = medians[3] - open;
      std::printf("%21s %9.3f %9.3f %5.2fx | %6.3f %8.3f %6.3f | %8.2f %7.2f %6lld %+6.2f MB\n",
                  filled.What().c_str(), paint, scan, paint / scan, open, read, paint - open - read,
                  static_cast<double>(paintHeap.Peak) / (1 << 20), static_cast<double>(scanHeap.Peak) / (1 << 20),
                  paintHeap.Kept, static_cast<double>(resident) / (1 << 20));
      std::fflush(stdout);
      rows.push_back({filled, paint, scan, paintHeap, scanHeap});
    }
  } catch (const TPlatformError& error) {
    std::fprintf(stderr, "ScoreGraphBench: the graph reported \"%s\"\n", error.what());
    ok = false;
  }
  std::filesystem::remove_all(folder);
  if (!ok) return 1;

  for (const TRow& row : rows)
    PrintTableRow("graph paint, " + row.Store.What(), Figure(row.Paint, 3) + " ms", Figure(row.Scan, 3) + " ms (raw scan)",
                  Ratio(row.Paint / row.Scan), "at most 1.10x", row.Paint <= 1.10 * row.Scan);
  // SQLite's page cache, up to 2 MB, is spent by any reading of the rows, the scan's too; the
  // drawing's own cost is what it needs beyond that. The largest store of each kind of names.
  for (std::size_t i = 0; HeapIsCounted && i < rows.size(); ++i) {
    const TRow& row = rows[i];
    if (i + 2 < rows.size()) continue;
    const long long extra = row.PaintHeap.Peak - row.ScanHeap.Peak;
    PrintTableRow("extra peak memory of a paint, " + row.Store.What(),
                  Megabytes(row.PaintHeap.Peak) + " peak, " + std::to_string(row.PaintHeap.Kept) + " B kept",
                  Megabytes(row.ScanHeap.Peak) + " peak (raw scan)",
                  (extra < 0 ? "" : "+") + Figure(static_cast<double>(extra) / 1024, 0) + " KB",
                  "under 1 MB, nothing kept", extra < (1 << 20) && row.PaintHeap.Kept <= 0);
  }
  return 0;
}
