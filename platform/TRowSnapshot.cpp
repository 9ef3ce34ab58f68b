#include "platform/TRowSnapshot.h"

#include <algorithm>

#include "platform/TBitmap.h"

namespace {

// Whether the block of Size pixels at begin is all pixel: no branch per pixel, so that the
// compiler makes vector instructions of it.
template <int Size>
bool IsUniform(const std::uint32_t* begin, std::uint32_t pixel) {
  std::uint32_t difference = 0;
  for (int i = 0; i < Size; ++i) difference |= begin[i] ^ pixel;
  return difference == 0;
}

// The first pixel from begin on that is not pixel, or end. Tested a pixel at a time, the
// snapshot and the comparison of a whole game frame cost 260 us on top of its 40 us render;
// in blocks, 160 us; with 32-byte loads where the processor has them, 75 us.
__attribute__((target_clones("avx2", "default"))) const std::uint32_t* FindOther(const std::uint32_t* begin,
                                                                                  const std::uint32_t* end,
                                                                                  std::uint32_t pixel) {
  while (end - begin >= 64 && IsUniform<64>(begin, pixel)) begin += 64;
  while (end - begin >= 8 && IsUniform<8>(begin, pixel)) begin += 8;
  return std::find_if(begin, end, [pixel](std::uint32_t p) { return p != pixel; });
}

// Appends the pixels from begin up to end as runs.
template <typename TRun>
void AppendRuns(const std::uint32_t* begin, const std::uint32_t* end, std::vector<TRun>& runs) {
  while (begin < end) {
    const std::uint32_t* other = FindOther(begin, end, *begin);
    runs.push_back({*begin, static_cast<std::int32_t>(other - begin)});
    begin = other;
  }
}

// Whether row holds the pixels of runs from left up to right.
template <typename TRun>
bool Holds(const std::uint32_t* row, const std::vector<TRun>& runs, int left, int right) {
  int x = 0;
  for (const TRun& run : runs) {
    const int from = std::max(x, left), to = std::min(x + run.Length, right);
    if (from < to && FindOther(row + from, row + to, run.Pixel) != row + to) return false;
    x += run.Length;
    if (x >= right) break;
  }
  return true;
}

// The row that runs describe with the pixels from left up to right read afresh from row.
template <typename TRun>
void Splice(const std::vector<TRun>& runs, const std::uint32_t* row, int left, int right, std::vector<TRun>& spliced) {
  spliced.clear();
  int x = 0;
  auto run = runs.begin();
  for (; run != runs.end() && x + run->Length <= left; ++run) {
    spliced.push_back(*run);
    x += run->Length;
  }
  if (x < left) spliced.push_back({run->Pixel, left - x});
  AppendRuns(row + left, row + right, spliced);
  for (; run != runs.end() && x + run->Length <= right; ++run) x += run->Length;
  if (run != runs.end() && x < right) {
    spliced.push_back({run->Pixel, x + run->Length - right});
    ++run;
  }
  spliced.insert(spliced.end(), run, runs.end());
}

// Where two rows of width pixels, given as runs, begin to differ: walking from the left, the
// first pixel that differs; walking from the right, one past the last. Runs in reverse order
// give the distance from the right edge.
template <typename TRunIterator>
int FirstDifference(TRunIterator a, TRunIterator b, int width) {
  int aEnd = a->Length, bEnd = b->Length;
  for (int x = 0; x < width;) {
    if (a->Pixel != b->Pixel) return x;
    x = std::min(aEnd, bEnd);
    if (x == aEnd && x < width) aEnd += (++a)->Length;
    if (x == bEnd && x < width) bEnd += (++b)->Length;
  }
  return width;
}

}  // namespace

std::vector<TRect> TRowSnapshot::Update(const TBitmap& bitmap, const TRect& area) {
  const TRect read = area.Intersect({0, 0, bitmap.Width, bitmap.Height});
  std::vector<TRect> rects;
  if (!Kept || bitmap.Width != Width || bitmap.Height != Height) {
    TakeWhole(bitmap);
    if (!read.IsEmpty()) rects.push_back(read);
    return rects;
  }
  for (int y = read.Top; y < read.Bottom; ++y) {
    const auto [left, right] = UpdateRow(bitmap, y, read.Left, read.Right);
    if (left >= right) continue;
    const TRect row{left, y, right, y + 1};
    if (!rects.empty() && rects.back().Bottom == y)
      rects.back() = rects.back().Union(row);
    else
      rects.push_back(row);
  }
  return rects;
}

void TRowSnapshot::Forget() { Kept = false; }

void TRowSnapshot::TakeWhole(const TBitmap& bitmap) {
  Width = bitmap.Width;
  Height = bitmap.Height;
  Rows.resize(static_cast<std::size_t>(Height));
  for (int y = 0; y < Height; ++y) {
    TRow& row = Rows[static_cast<std::size_t>(y)];
    row.clear();
    AppendRuns(bitmap.Row(y), bitmap.Row(y) + Width, row);
  }
  Kept = true;
}

std::pair<int, int> TRowSnapshot::UpdateRow(const TBitmap& bitmap, int y, int left, int right) {
  TRow& kept = Rows[static_cast<std::size_t>(y)];
  // Most rows are as they were: checked against the kept runs, they need no new ones.
  if (Holds(bitmap.Row(y), kept, left, right)) return {0, 0};
  Splice(kept, bitmap.Row(y), left, right, Scratch);
  std::swap(kept, Scratch);
  const int first = FirstDifference(kept.cbegin(), Scratch.cbegin(), Width);
  return {first, Width - FirstDifference(kept.crbegin(), Scratch.crbegin(), Width)};
}
