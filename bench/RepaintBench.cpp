// Full repaints of the program's real screens (title with its 100 px label, instructions, a game,
// time's up and the graph, with its store unchanged and just written, and over stores of 10 to
// 1,000,000 scores), at 1x and at 2x, against the least a repaint could cost, one fill of the
// same buffer by Qt's fastest fill timed in turns with it; the canvas's own fill against that
// same fill; and a scene of the main window (background, four button gradients, a line of text)
// against QPainter drawing it.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchTable.h"
#include "bench/FilledStore.h"
#include "game/ScoreName.h"
#include "game/ScoreStore.h"
#include "game/Unit1.h"
#include "kit/KX_Button.h"
#include "kit/KX_Color.h"
#include "platform/TApplication.h"
#include "platform/TCanvas.h"
#include "platform/TRowSnapshot.h"
#include "platform/services/FontSetup.h"
#include "platform/store/TRegistry.h"
#include "platform/test/TTestHost.h"
#include "tools/GameDriver.h"

namespace {

constexpr int FormWidth = 822;
constexpr int FormHeight = 606;
constexpr int ButtonWidth = 129;
constexpr int ButtonHeight = 41;
constexpr int ButtonLefts[] = {16, 160, 304, 536};
constexpr int ButtonTop = 552;
constexpr TColor Background = 0x00EFE8E4;
constexpr TColor GradientTop = 0x00FAFAFA;
constexpr TColor GradientBottom = 0x00E5E0E5;
constexpr TColor TextColor = 0x006E1500;
constexpr const char* Caption = "Instructions";

TTestHost* Host = nullptr;

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void PaintScene(TBitmap& buffer) {
  TCanvas canvas(buffer);
  canvas.Brush.Color = Background;
  canvas.FillRect({0, 0, FormWidth, FormHeight});
  for (int left : ButtonLefts) GradientFill(canvas, left, ButtonTop, ButtonWidth, ButtonHeight, GradientTop, GradientBottom,
                                                 TGradientDirection::Vertical);
  canvas.Brush.Style = bsClear;
  canvas.Font = TFont{.Name = "Segoe UI", .Height = 18, .Italic = true, .Color = TextColor};
  canvas.TextOut(320, 562, Caption);
}

QColor ToQColor(TColor color) { return QColor::fromRgb(ColorToPixel(static_cast<std::uint32_t>(color))); }

void PaintSceneWithQPainter(QImage& image) {
  QPainter painter(&image);
  painter.fillRect(0, 0, FormWidth, FormHeight, ToQColor(Background));
  for (int left : ButtonLefts) {
    QLinearGradient gradient(0, ButtonTop, 0, ButtonTop + ButtonHeight);
    gradient.setColorAt(0, ToQColor(GradientTop));
    gradient.setColorAt(1, ToQColor(GradientBottom));
    painter.fillRect(left, ButtonTop, ButtonWidth, ButtonHeight, gradient);
  }
  QFont font("Segoe UI");
  font.setPixelSize(18);
  font.setItalic(true);
  painter.setFont(font);
  painter.setPen(ToQColor(TextColor));
  painter.drawText(320, 562 + 19, Caption);
}

// One fill of the buffer a drawing lands in, by Qt's fastest fill: no repaint can cost less than
// touching every pixel once. It fills the drawing's own buffer, so that both meet the same cache.
class TFillReference {
public:
  // The form keeps its buffer to itself; a fill between two full repaints changes nothing they
  // draw, since each starts by filling the background.
  explicit TFillReference(const TBitmap& buffer)
      : Buffer(const_cast<TBitmap&>(buffer)),
        Image(reinterpret_cast<uchar*>(Buffer.Pixels.data()), Buffer.Width, Buffer.Height, Buffer.Width * 4,
              QImage::Format_RGB32) {}
  void Fill() {
    Image.fill(ColorToPixel(Background));
    benchmark::DoNotOptimize(Buffer.Pixels.data());
    benchmark::ClobberMemory();
  }

private:
  TBitmap& Buffer;
  QImage Image;
};

// Times a drawing and a fill of its buffer in turns, on the thread's processor clock (other
// programs share the cores): both meet the machine in the same state, so each row's ratio is of
// two figures taken side by side rather than minutes apart. The drawing's time is the
// benchmark's; the fill's mean is its counter "fill".
class TInTurnsWithAFill {
public:
  TInTurnsWithAFill(benchmark::State& state, const TBitmap& buffer) : State(state), Reference(buffer) {}
  ~TInTurnsWithAFill() {
    if (State.iterations() > 0)
      State.counters["fill"] = benchmark::Counter(FillSeconds * 1e6 / static_cast<double>(State.iterations()));
  }
  template <typename TDrawing>
  void Turn(TDrawing&& drawing) {
    const double start = ThreadCpuSeconds();
    drawing();
    benchmark::ClobberMemory();
    const double between = ThreadCpuSeconds();
    Reference.Fill();
    FillSeconds += ThreadCpuSeconds() - between;
    State.SetIterationTime(between - start);
  }

private:
  benchmark::State& State;
  TFillReference Reference;
  double FillSeconds = 0;
};

void CanvasFill(benchmark::State& state) {
  TBitmap buffer(FormWidth, FormHeight);
  TCanvas canvas(buffer);
  canvas.Brush.Color = Background;
  TInTurnsWithAFill turns(state, buffer);
  for (auto _ : state)
    turns.Turn([&] {
      canvas.FillRect({0, 0, FormWidth, FormHeight});
      benchmark::DoNotOptimize(buffer.Pixels.data());
    });
}

void CanvasRepaint(benchmark::State& state) {
  TBitmap buffer(FormWidth, FormHeight);
  for (auto _ : state) {
    PaintScene(buffer);
    benchmark::DoNotOptimize(buffer.Pixels.data());
    benchmark::ClobberMemory();
  }
}

void QPainterRepaint(benchmark::State& state) {
  QImage image(FormWidth, FormHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    PaintSceneWithQPainter(image);
    benchmark::DoNotOptimize(image.constBits());
    benchmark::ClobberMemory();
  }
}

// ---- The real screens, reached in play order ----

// Each step leads from the screen before it to the next, as a player goes.
const std::vector<std::function<void()>> ScreenSteps = {
    [] {},                                               // the title screen, as the program starts
    [] { Host->ClickControl(*Form1->KX_Button8); },      // "Instructions"
    [] {                                                 // a few games for the graph, then a game
      Host->ClickControl(*Form1->KX_Button7);
      PlayUpToAGame(*Host);
    },
    [] { Host->Advance(15000); },                        // time's up
    [] { Host->ClickControl(*Form1->KX_Button2); },      // "Continue": the graph
};
std::size_t ScreensReached = 0;
constexpr std::size_t GameScreen = 2;
constexpr std::size_t GraphScreen = 4;

void ShowScreen(std::size_t screen) {
  for (; ScreensReached <= screen; ++ScreensReached) ScreenSteps[ScreensReached]();
}

// The main window rendered whole, as a paint of the whole window renders it, on a screen of the
// given scale.
void ScreenRepaint(benchmark::State& state, std::size_t screen, double scale) {
  ShowScreen(screen);
  Host->ChangeScale(scale);
  {
    TInTurnsWithAFill turns(state, Form1->Buffer());
    for (auto _ : state) turns.Turn([] { Form1->Render({0, 0, Form1->ClientWidth(), Form1->ClientHeight()}); });
  }
  Host->ChangeScale(1);
}

// What the desktop's window adds to each tick of a game so as to send only the changed pixels:
// the check of what it rendered against what it kept of the last frame, which it then keeps.
void GameRepaintAndCompare(benchmark::State& state) {
  ShowScreen(GameScreen);
  const TRect whole{0, 0, Form1->ClientWidth(), Form1->ClientHeight()};
  TRowSnapshot rendered;
  rendered.Update(Form1->Buffer(), whole);
  TInTurnsWithAFill turns(state, Form1->Buffer());
  for (auto _ : state)
    turns.Turn([&] {
      Form1->Render(whole);
      benchmark::DoNotOptimize(rendered.Update(Form1->Buffer(), whole));
    });
}

// The graph screen when a score was written since the last paint, as after every game: the store
// is read again and the graph drawn anew. The write, untimed, replaces the newest game's score
// with 30 or 31, inside the range of the games before, so that the store keeps its size and the
// graph its scale from one paint to the next.
// Only the paint's own processor time is counted: pausing the benchmark's timers around the
// write still counted a share of its wait for the disk.
void GraphRepaintAfterAWrite(benchmark::State& state) {
  ShowScreen(GraphScreen);
  int written = 0;
  TInTurnsWithAFill turns(state, Form1->Buffer());
  for (auto _ : state) {
    {
      TRegistry store(ScoreStorePath());
      store.OpenKey(ScoresKey, true);
      store.WriteInteger(ScoreValueName({2030, 1, 1, 0, 0, 0, 0}), 30 + written++ % 2);
    }
    turns.Turn([] { Form1->Render({0, 0, Form1->ClientWidth(), Form1->ClientHeight()}); });
  }
}

// The graph screen over a store of `count` scores, the played games' replaced, with the store
// unchanged since the last paint: the first paint, untimed, reads them all.
void GraphRepaintWithScores(benchmark::State& state, int count) {
  ShowScreen(GraphScreen);
  {
    sqlite3* database = nullptr;
    const bool emptied = sqlite3_open_v2(ScoreStorePath().c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                         Execute(database, "DELETE FROM reg_values");
    sqlite3_close(database);
    if (!emptied || !FillStore(ScoreStorePath(), count, TNames::Own)) {
      state.SkipWithError("the store could not be filled");
      return;
    }
  }
  Form1->Render({0, 0, Form1->ClientWidth(), Form1->ClientHeight()});
  TInTurnsWithAFill turns(state, Form1->Buffer());
  for (auto _ : state) turns.Turn([] { Form1->Render({0, 0, Form1->ClientWidth(), Form1->ClientHeight()}); });
}
struct TStoreSize {
  int Count;
  const char* Written;
};
constexpr TStoreSize GraphStoreSizes[] = {{10, "10"}, {1000, "1,000"}, {1000000, "1,000,000"}};

const char* const ScreenNames[] = {"title", "instructions", "game", "time's up", "graph"};

// Keeps each benchmark's time, and the fill's timed in turns with it, for the table at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
  struct TTimes {
    double Drawing = 0;  // CPU µs; other programs share the cores
    double Fill = 0;     // CPU µs of the fill in turns with it, if any
  };
  std::map<std::string, TTimes> Times;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      TTimes& times = Times[run.run_name.function_name];
      times.Drawing = run.run_name.time_type == "manual_time" ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
      if (const auto fill = run.counters.find("fill"); fill != run.counters.end()) times.Fill = fill->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

void PrintRow(const std::string& figure, double program, double reference, const std::string& referenceName,
              double goal) {
  const double ratio = program / reference;
  // Judged as printed: a hundredth is below what repeated runs agree on.
  PrintTableRow(figure, Figure(program, 1) + " us", Figure(reference, 1) + " us (" + referenceName + ")", Ratio(ratio),
                "at most " + Ratio(goal), std::round(ratio * 100) <= std::round(goal * 100));
}

// A drawing against the fills timed in turns with it.
void PrintAgainstItsFill(const std::map<std::string, TRatioReporter::TTimes>& times, const std::string& figure,
                         const std::string& name, double goal) {
  if (!times.contains(name)) return;
  PrintRow(figure, times.at(name).Drawing, times.at(name).Fill, "one fill, in turns", goal);
}

// The program on the test host, its screens timed and the table printed.
void RunBenchmarks(int argc, char** argv) {
  TTestHost host;
  Host = &host;
  TApplication application(host);
  StartBlinkshot(application);

  benchmark::RegisterBenchmark("CanvasFill", CanvasFill)->UseManualTime()->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("CanvasRepaint", CanvasRepaint)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("QPainterRepaint", QPainterRepaint)->Unit(benchmark::kMicrosecond);
  for (std::size_t screen = 0; screen < ScreenSteps.size(); ++screen) {
    benchmark::RegisterBenchmark((std::string("Repaint/") + ScreenNames[screen]).c_str(),
                                 [screen](benchmark::State& state) { ScreenRepaint(state, screen, 1); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("Repaint/2x/") + ScreenNames[screen]).c_str(),
                                 [screen](benchmark::State& state) { ScreenRepaint(state, screen, 2); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    if (screen == GameScreen)
      benchmark::RegisterBenchmark("RepaintAndCompare/game", GameRepaintAndCompare)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("RepaintAfterAWrite/graph", GraphRepaintAfterAWrite)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  for (const TStoreSize& size : GraphStoreSizes)
    benchmark::RegisterBenchmark(("RepaintWithScores/graph/" + std::to_string(size.Count)).c_str(),
                                 [count = size.Count](benchmark::State& state) { GraphRepaintWithScores(state, count); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto& times = reporter.Times;
  PrintAgainstItsFill(times, "canvas fill of the window", "CanvasFill", 1.0);
  // The graph screen's repaint reads nothing while the store is unchanged: the repeated repaints
  // of the graph are that case.
  for (const char* scale : {"", "2x"}) {
    const std::string at = scale[0] == '\0' ? "" : std::string("/") + scale;
    for (const char* screen : ScreenNames) {
      const bool graph = screen == ScreenNames[GraphScreen];
      PrintAgainstItsFill(times,
                          std::string("full repaint") + (at.empty() ? "" : std::string(" at ") + scale) + ", " +
                              screen + " screen" + (graph ? ", store unchanged since the last paint" : ""),
                          "Repaint" + at + "/" + screen, graph ? 1.5 : 2.0);
    }
  }
  PrintAgainstItsFill(times, "full repaint, graph screen, a score written since the last paint",
                      "RepaintAfterAWrite/graph", 2.0);
  for (const TStoreSize& size : GraphStoreSizes)
    PrintAgainstItsFill(times,
                        std::string("full repaint, graph screen, ") + size.Written +
                            " scores, store unchanged since the last paint",
                        "RepaintWithScores/graph/" + std::to_string(size.Count), 1.5);
  PrintAgainstItsFill(times, "full repaint and the check of what changed, game screen", "RepaintAndCompare/game", 3.0);
  if (times.contains("CanvasRepaint") && times.contains("QPainterRepaint"))
    PrintRow("repaint of a button scene", times.at("CanvasRepaint").Drawing, times.at("QPainterRepaint").Drawing,
             "QPainterRepaint", 1.0);
}

}  // namespace

int main(int argc, char** argv) {
  EnsureHeadlessGui();
  // The store goes to a folder of its own, never the user's, removed once the program has ended.
  char folder[] = "/tmp/blinkshot-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  setenv("XDG_DATA_HOME", folder, 1);
  RunBenchmarks(argc, argv);
  std::filesystem::remove_all(folder);
  return 0;
}
