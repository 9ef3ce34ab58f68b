// A drawing of the graph is made on a box of plain background and kept as the pixels it
// changed there: copying those few thousand pixels back costs a small share of reading and
// drawing again, and gives the same picture, as the box lies on the window's background.
#include "game/KeptScoreGraph.h"

#include <cmath>

#include "kit/KX_Color.h"
#include "kit/Translation.h"
#include "platform/TBitmap.h"
#include "platform/TCanvas.h"
#include "platform/services/TLocale.h"

TShownScores TKeptScoreGraph::Draw(TCanvas& canvas, TSize size, TColor background, TRegistry& store) {
  // At a fractional scale a design edge inside the box can snap to another device pixel than the
  // same edge inside the window: only whole scales give the window's pixels on a box of its own.
  const TDeviceScale& scale = canvas.Scale();
  if (scale.Factor != std::floor(scale.Factor)) {
    Mark.reset();
    return DrawScoreGraph(canvas, size, store);
  }
  const std::optional<TRegistry::TChangeMark> mark = store.ChangeMark();
  TLook look{size, scale.Factor, background, canvas.Font, LineColor, FontColor, Translate(NoScoresText),
             DecimalSeparator()};
  if (mark && Mark == mark && Look == look) {
    CopyTo(canvas);
    return Shown;
  }
  Mark.reset();
  // The box's buffer stays from one drawing to the next: a fresh one is faulted in page by page.
  const int width = scale.BufferSize(size.Width);
  const int height = scale.BufferSize(size.Height);
  if (Box.Width != width || Box.Height != height || Box.Scale.Factor != scale.Factor) {
    Box = TBitmap(width, height);
    Box.Scale = scale;
  }
  TCanvas boxCanvas(Box);
  boxCanvas.Brush.Color = background;
  boxCanvas.FillRect({0, 0, size.Width, size.Height});
  boxCanvas.Font = canvas.Font;
  try {
    Shown = DrawScoreGraph(boxCanvas, size, store);
  } catch (...) {
    // What was drawn before the failure, the frame, shows as it would have on the window.
    Keep(Box, background);
    CopyTo(canvas);
    throw;
  }
  Keep(Box, background);
  CopyTo(canvas);
  Mark = mark;
  Look = std::move(look);
  return Shown;
}

namespace {

// The first pixel of row from x on that is not plain. Most of the box is background: it is
// passed eight pixels at a time, with no branch inside the eight, which the compiler turns into
// vector instructions; a pixel at a time, this search was most of a drawing's time.
int NextChanged(const std::uint32_t* row, int x, int width, std::uint32_t plain) {
  for (; x + 8 <= width; x += 8) {
    std::uint32_t differs = 0;
    for (int i = 0; i < 8; ++i) differs |= row[x + i] ^ plain;
    if (differs != 0) break;
  }
  while (x < width && row[x] == plain) ++x;
  return x;
}

}  // namespace

void TKeptScoreGraph::Keep(const TBitmap& drawn, TColor background) {
  const std::uint32_t plain = ColorToPixel(static_cast<std::uint32_t>(PlainColor(background)));
  Runs.clear();
  Pixels.clear();
  for (int y = 0; y < drawn.Height; ++y) {
    const std::uint32_t* row = drawn.Row(y);
    for (int x = NextChanged(row, 0, drawn.Width, plain); x < drawn.Width; x = NextChanged(row, x, drawn.Width, plain)) {
      const int left = x;
      for (; x < drawn.Width && row[x] != plain; ++x) Pixels.push_back(static_cast<TColor>(PixelToColor(row[x])));
      Runs.push_back({left, y, x - left});
    }
  }
}

void TKeptScoreGraph::CopyTo(TCanvas& canvas) const {
  auto pixel = Pixels.begin();
  for (const TRun& run : Runs)
    for (int i = 0; i < run.Length; ++i) canvas.SetDevicePixel(run.X + i, run.Y, *pixel++);
}
