// What a bitmap held after its last paint, to find out exactly which pixels the next paint
// changed. The rows are kept as runs of equal pixels: the windows are mostly flat colour, so the
// whole main window takes about 25 KB on the game screen and at most a quarter of a megabyte on
// the busiest one, where a copy would take 2 MB. Keeping it between paints lets a paint be
// checked with one read of what it painted.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/TTypes.h"

struct TBitmap;

class TRowSnapshot {
public:
  // Reads the pixels of area afresh and keeps them in place of what was kept, and returns where
  // they differ from it: one rectangle for each run of consecutive changed rows, from the
  // leftmost to the rightmost changed pixel in them, top to bottom. The pixels outside area must
  // not have changed since they were kept. The first time, after Forget, or for a bitmap of
  // another size, the whole bitmap is read, and all of area is changed.
  std::vector<TRect> Update(const TBitmap& bitmap, const TRect& area);

  // For a bitmap that may have been changed other than by the paints that were checked, or
  // replaced.
  void Forget();

private:
  struct TRun {
    std::uint32_t Pixel;
    std::int32_t Length;
  };
  using TRow = std::vector<TRun>;

  void TakeWhole(const TBitmap& bitmap);
  // The changed pixels of row y, [left, right), empty when none, when only those from left up
  // to right may have changed; row y is kept afterwards.
  std::pair<int, int> UpdateRow(const TBitmap& bitmap, int y, int left, int right);

  int Width = 0;
  int Height = 0;
  bool Kept = false;
  std::vector<TRow> Rows;
  TRow Scratch;  // the row being read, then the buffer of the row it replaced
};
