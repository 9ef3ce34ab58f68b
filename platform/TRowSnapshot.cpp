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

template <typename TRun>
void ReadRow(const std::uint32_t* row, int width, std::vector<TRun>& runs) {
  runs.clear();
  for (int x = 0; x < width;) {
    const std::uint32_t pixel = row[x];
    const int end = static_cast<int>(FindOther(row + x, row + width, pixel) - row);
    runs.push_back({pixel, end - x});
    x = end;
  }
}

// Whether row holds the pixels of runs.
template <typename TRun>
bool Holds(const std::uint32_t* row, const std::vector<TRun>& runs) {
  for (const TRun& run : runs) {
    if (FindOther(row, row + run.Length, run.Pixel) != row + run.Length) return false;
    row += run.Length;
  }
  return true;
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

std::vector<TRect> TRowSnapshot::Update(const TBitmap& bitmap, int top, int bottom) {
  top = std::max(top, 0);
  bottom = std::min(bottom, bitmap.Height);
  std::vector<TRect> rects;
  if (!Kept || bitmap.Width != Width || bitmap.Height != Height) {
    TakeWhole(bitmap);
    if (top < bottom && bitmap.Width > 0) rects.push_back({0, top, bitmap.Width, bottom});
    return rects;
  }
  for (int y = top; y < bottom; ++y) {
    const auto [left, right] = UpdateRow(bitmap, y);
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
  for (int y = 0; y < Height; ++y) ReadRow(bitmap.Row(y), Width, Rows[static_cast<std::size_t>(y)]);
  Kept = true;
}

std::pair<int, int> TRowSnapshot::UpdateRow(const TBitmap& bitmap, int y) {
  TRow& kept = Rows[static_cast<std::size_t>(y)];
  // Most rows are as they were: checked against the kept runs, they need no new ones.
  if (Holds(bitmap.Row(y), kept)) return {0, 0};
  ReadRow(bitmap.Row(y), Width, Scratch);
  std::swap(kept, Scratch);
  if (Width == 0) return {0, 0};
  const int left = FirstDifference(kept.cbegin(), Scratch.cbegin(), Width);
  if (left == Width) return {0, 0};
  return {left, Width - FirstDifference(kept.crbegin(), Scratch.crbegin(), Width)};
}
