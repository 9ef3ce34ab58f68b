// A drawing of the graph is made on a box of plain background and kept as the pixels it
// changed there: copying those few thousand pixels back costs a small share of reading and
// drawing again, and gives the same picture, as the box lies on the window's background.
#include "game/KeptScoreGraph.h"

#include "kit/KX_Color.h"
#include "kit/Translation.h"
#include "platform/TBitmap.h"
#include "platform/TCanvas.h"
#include "platform/services/TLocale.h"

TShownScores TKeptScoreGraph::Draw(TCanvas& canvas, TSize size, TColor background, TRegistry& store) {
  const std::optional<TRegistry::TChangeMark> mark = store.ChangeMark();
  TLook look{size, background, canvas.Font, LineColor, FontColor, Translate(NoScoresText), DecimalSeparator()};
  if (mark && Mark == mark && Look == look) {
    CopyTo(canvas);
    return Shown;
  }
  Mark.reset();
  TBitmap box(size.Width, size.Height, ColorToPixel(static_cast<std::uint32_t>(PlainColor(background))));
  TCanvas boxCanvas(box);
  boxCanvas.Font = canvas.Font;
  try {
    Shown = DrawScoreGraph(boxCanvas, size, store);
  } catch (...) {
    // What was drawn before the failure, the frame, shows as it would have on the window.
    Keep(box, background);
    CopyTo(canvas);
    throw;
  }
  Keep(box, background);
  CopyTo(canvas);
  Mark = mark;
  Look = std::move(look);
  return Shown;
}

void TKeptScoreGraph::Keep(const TBitmap& drawn, TColor background) {
  const std::uint32_t plain = ColorToPixel(static_cast<std::uint32_t>(PlainColor(background)));
  Runs.clear();
  Pixels.clear();
  for (int y = 0; y < drawn.Height; ++y) {
    const std::uint32_t* row = drawn.Row(y);
    for (int x = 0; x < drawn.Width;) {
      if (row[x] == plain) {
        ++x;
        continue;
      }
      const int left = x;
      for (; x < drawn.Width && row[x] != plain; ++x) Pixels.push_back(static_cast<TColor>(PixelToColor(row[x])));
      Runs.push_back({left, y, x - left});
    }
  }
}

void TKeptScoreGraph::CopyTo(TCanvas& canvas) const {
  auto pixel = Pixels.begin();
  for (const TRun& run : Runs)
    for (int i = 0; i < run.Length; ++i) canvas.SetPixel(run.X + i, run.Y, *pixel++);
}
