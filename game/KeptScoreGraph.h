// The score graph as the last paint drew it, kept while the store stays the same, so that a
// repaint of the graph screen copies the drawing instead of reading every score again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/ScoreGraph.h"
#include "platform/TBitmap.h"
#include "platform/TFont.h"
#include "platform/store/TRegistry.h"

class TKeptScoreGraph {
public:
  // Draws the graph of the scores under store's open key as DrawScoreGraph does, on a canvas
  // whose box holds nothing but background. A store that has not changed since the last
  // drawing, drawn in the same size, colours, font and language, is not read again. A drawing
  // that fails keeps nothing, so the next one reads the store and fails again the same way.
  TShownScores Draw(TCanvas& canvas, TSize size, TColor background, TRegistry& store);

private:
  // Everything the picture and the words depend on besides the store's scores.
  struct TLook {
    TSize Size;
    double Scale = 1;
    TColor Background = 0;
    TFont Font;
    TColor Line = 0;
    TColor Pen = 0;
    std::string NoScores;
    std::string DecimalSeparator;
    friend bool operator==(const TLook&, const TLook&) = default;
  };
  // The device pixels the drawing changed in the box, row by row: each run's pixels in Pixels,
  // in turn.
  struct TRun {
    int X, Y, Length;
  };

  // Makes the box plain background again: only the kept runs need it when they are all that
  // differs from that background.
  void ClearBox(const TDeviceScale& scale, TSize size, TColor background);
  // Keeps the pixels of the box that differ from its plain background.
  void Keep();
  void CopyTo(TCanvas& canvas) const;

  TBitmap Box;  // what the last drawing was made on, at the window's scale
  std::optional<std::uint32_t> BoxPlain;  // the box's pixel everywhere but in the runs, once known
  std::optional<TRegistry::TChangeMark> Mark;
  TLook Look;
  std::vector<TRun> Runs;
  std::vector<std::uint32_t> Pixels;  // as the box holds them
  TShownScores Shown;
};
