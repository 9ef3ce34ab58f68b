// What an area of a bitmap held at one moment, to find out exactly which of its pixels a later
// paint changed. The rows are kept as runs of equal pixels: the windows are mostly flat colour,
// so a snapshot of the whole main window takes about 10 KB on the game screen and at most a
// quarter of a megabyte on the busiest one, where a copy would take 2 MB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/TTypes.h"

struct TBitmap;

class TRowSnapshot {
public:
  // Takes the pixels of area, clipped to the bitmap.
  TRowSnapshot(const TBitmap& bitmap, const TRect& area);

  // Where bitmap, of the same size, now differs from the snapshot: one rectangle for each run
  // of consecutive changed rows, from the leftmost to the rightmost changed pixel in them, top
  // to bottom.
  std::vector<TRect> ChangedRects(const TBitmap& bitmap) const;

  // What the snapshot holds, in bytes.
  std::size_t Bytes() const;

private:
  struct TRun {
    std::uint32_t Pixel;
    std::int32_t Length;
  };
  // The changed pixels of row y: [left, right), empty when none.
  std::pair<int, int> ChangedSpan(const TBitmap& bitmap, int y) const;

  TRect Area;
  std::vector<TRun> Runs;
  std::vector<std::uint32_t> RowStarts;  // each row's first run, and one past the last
};
