// A full repaint of the main window's back buffer (background, four button gradients, a line
// of text) against the least it could cost, one fill of the buffer by Qt's fastest fill, and
// against QPainter drawing the same scene.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "game/Unit1.h"
#include "kit/KX_Button.h"
#include "kit/KX_Color.h"
#include "platform/FontSetup.h"
#include "platform/TApplication.h"
#include "platform/TCanvas.h"
#include "platform/TRowSnapshot.h"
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

TFont CaptionFont() {
  TFont font;
  font.Name = "Segoe UI";
  font.Height = 18;
  font.Italic = true;
  font.Color = TextColor;
  return font;
}

void PaintScene(TBitmap& buffer) {
  TCanvas canvas(buffer);
  canvas.Brush.Color = Background;
  canvas.FillRect({0, 0, FormWidth, FormHeight});
  for (int left : ButtonLefts) GradientFill(canvas, left, ButtonTop, ButtonWidth, ButtonHeight, GradientTop, GradientBottom,
                                                 TGradientDirection::Vertical);
  canvas.Brush.Style = bsClear;
  canvas.Font = CaptionFont();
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

void FillOnce(benchmark::State& state) {
  TBitmap buffer(FormWidth, FormHeight);
  QImage image(reinterpret_cast<uchar*>(buffer.Pixels.data()), FormWidth, FormHeight, FormWidth * 4,
               QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(ColorToPixel(Background));
    benchmark::DoNotOptimize(buffer.Pixels.data());
    benchmark::ClobberMemory();
  }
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

// The program's own main window on the test host, rendered whole as a paint of the window does.
void RenderMainWindow(benchmark::State& state) {
  for (auto _ : state) {
    Form1->Render({0, 0, Form1->ClientWidth(), Form1->ClientHeight()});
    benchmark::ClobberMemory();
  }
}

void TitleScreenRepaint(benchmark::State& state) { RenderMainWindow(state); }

void ShowGameScreen() {
  static TTestHost* host = dynamic_cast<TTestHost*>(&Application->Host());
  host->ClickControl(*Form1->KX_Button3);
}

void GameScreenRepaint(benchmark::State& state) {
  ShowGameScreen();
  RenderMainWindow(state);
}

// What the desktop's window adds to each tick of a game to send only the changed pixels: a
// snapshot of the window before the render, and the comparison after it.
void GameScreenRepaintAndCompare(benchmark::State& state) {
  ShowGameScreen();
  const TRect whole{0, 0, Form1->ClientWidth(), Form1->ClientHeight()};
  std::size_t bytes = 0;
  for (auto _ : state) {
    const TRowSnapshot before(Form1->Buffer(), whole);
    Form1->Render(whole);
    benchmark::DoNotOptimize(before.ChangedRects(Form1->Buffer()));
    bytes = before.Bytes();
  }
  state.counters["snapshot_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(FillOnce)->Unit(benchmark::kMicrosecond);
BENCHMARK(CanvasRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(QPainterRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(TitleScreenRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(GameScreenRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(GameScreenRepaintAndCompare)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per repaint so that the ratios can be printed at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
  std::map<std::string, double> Times;  // CPU µs per repaint; other builds share the cores

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) Times[run.benchmark_name()] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  EnsureHeadlessGui();
  // The store goes to a folder of its own, never the user's.
  char folder[] = "/tmp/blinkshot-bench-XXXXXX";
  if (mkdtemp(folder) != nullptr) setenv("XDG_DATA_HOME", folder, 1);
  TTestHost host;
  TApplication application(host);
  StartBlinkshot(application);
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto& times = reporter.Times;
  if (times.count("FillOnce") && times.count("CanvasRepaint") && times.count("QPainterRepaint")) {
    const double repaint = times.at("CanvasRepaint");
    std::printf("repaint / one fill:             %.2f (goal: 3 or less)\n", repaint / times.at("FillOnce"));
    std::printf("repaint / QPainter, same scene: %.2f\n", repaint / times.at("QPainterRepaint"));
  }
  for (const char* screen : {"TitleScreenRepaint", "GameScreenRepaint"})
    if (times.count("FillOnce") && times.count(screen))
      std::printf("%s / one fill: %.2f (goal: 3 or less)\n", screen, times.at(screen) / times.at("FillOnce"));
  if (times.count("GameScreenRepaint") && times.count("GameScreenRepaintAndCompare"))
    std::printf("game screen repaint with snapshot and comparison / without: %.2f\n",
                times.at("GameScreenRepaintAndCompare") / times.at("GameScreenRepaint"));
  return 0;
}
