// A drawing of the graph is made on a box of plain background and kept as the pixels it
// changed there: copying those few thousand pixels back costs a small share of reading and
// drawing again, and gives the same picture, as the box lies on the window's background.
#include "game/KeptScoreGraph.h"

#include <algorithm>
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
  ClearBox(scale, size, background);
  TCanvas boxCanvas(Box);
  boxCanvas.Font = canvas.Font;
  try {
    Shown = DrawScoreGraph(boxCanvas, size, store);
  } catch (...) {
    // What was drawn before the failure, the frame, shows as it would have on the window.
    Keep();
    CopyTo(canvas);
    throw;
  }
  Keep();
  CopyTo(canvas);
  Mark = mark;
  Look = std::move(look);
  return Shown;
}

namespace {

constexpr int MaxPlainInRun = 16;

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

// Filling the whole box cost a fifth of a drawing after a score was written; the last drawing's
// pixels are a few thousand.
void TKeptScoreGraph::ClearBox(const TDeviceScale& scale, TSize size, TColor background) {
  // The box's buffer stays from one drawing to the next: a fresh one is faulted in page by page.
  const int width = scale.BufferSize(size.Width);
  const int height = scale.BufferSize(size.Height);
  if (Box.Width != width || Box.Height != height || Box.Scale.Factor != scale.Factor) {
    Box = TBitmap(width, height);
    Box.Scale = scale;
    BoxPlain.reset();
  }
  const std::uint32_t plain = ColorToPixel(static_cast<std::uint32_t>(PlainColor(background)));
  if (BoxPlain == plain) {
    for (const TRun& run : Runs) std::fill_n(Box.Row(run.Y) + run.X, run.Length, plain);
  } else {
    std::fill(Box.Row(0), Box.Row(0) + static_cast<std::size_t>(Box.Width) * Box.Height, plain);
  }
  BoxPlain = plain;
}

void TKeptScoreGraph::Keep() {
  const std::uint32_t plain = *BoxPlain;
  Runs.clear();
  Pixels.clear();
  for (int y = 0; y < Box.Height; ++y) {
    const std::uint32_t* row = Box.Row(y);
    for (int next = NextChanged(row, 0, Box.Width, plain); next < Box.Width;) {
      // A short stretch of background between two changed pixels is copied along with them: it
      // is what the window has there too, and a copy for each of the line's small runs cost
      // more than the pixels.
      const int left = next;
      int end = next;
      do {
        for (end = next; end < Box.Width && row[end] != plain; ++end) {
        }
        next = NextChanged(row, end, Box.Width, plain);
      } while (next < Box.Width && next - end < MaxPlainInRun);
      Pixels.insert(Pixels.end(), row + left, row + end);
      Runs.push_back({left, y, end - left});
    }
  }
}

void TKeptScoreGraph::CopyTo(TCanvas& canvas) const {
  const std::uint32_t* pixels = Pixels.data();
  for (const TRun& run : Runs) {
    canvas.SetDevicePixels(run.X, run.Y, {pixels, static_cast<std::size_t>(run.Length)});
    pixels += run.Length;
  }
}
