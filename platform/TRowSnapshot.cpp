#include "platform/TRowSnapshot.h"

#include <algorithm>
#include <cassert>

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
// in blocks, 160 us.
const std::uint32_t* FindOther(const std::uint32_t* begin, const std::uint32_t* end, std::uint32_t pixel) {
  while (end - begin >= 64 && IsUniform<64>(begin, pixel)) begin += 64;
  while (end - begin >= 8 && IsUniform<8>(begin, pixel)) begin += 8;
  return std::find_if(begin, end, [pixel](std::uint32_t p) { return p != pixel; });
}

}  // namespace

TRowSnapshot::TRowSnapshot(const TBitmap& bitmap, const TRect& area)
    : Area(area.Intersect({0, 0, bitmap.Width, bitmap.Height})) {
  RowStarts.reserve(static_cast<std::size_t>(Area.Height()) + 1);
  for (int y = Area.Top; y < Area.Bottom; ++y) {
    RowStarts.push_back(static_cast<std::uint32_t>(Runs.size()));
    const std::uint32_t* row = bitmap.Row(y);
    for (int x = Area.Left; x < Area.Right;) {
      const std::uint32_t pixel = row[x];
      const int end = static_cast<int>(FindOther(row + x, row + Area.Right, pixel) - row);
      Runs.push_back({pixel, end - x});
      x = end;
    }
  }
  RowStarts.push_back(static_cast<std::uint32_t>(Runs.size()));
}

std::pair<int, int> TRowSnapshot::ChangedSpan(const TBitmap& bitmap, int y) const {
  const std::uint32_t* row = bitmap.Row(y);
  const std::size_t index = static_cast<std::size_t>(y - Area.Top);
  int left = Area.Right, right = Area.Left;
  int x = Area.Left;
  for (std::uint32_t i = RowStarts[index]; i < RowStarts[index + 1]; ++i) {
    const TRun run = Runs[i];
    const std::uint32_t* begin = row + x;
    const std::uint32_t* end = begin + run.Length;
    const std::uint32_t* first = FindOther(begin, end, run.Pixel);
    if (first != end) {
      left = std::min(left, static_cast<int>(first - row));
      const auto differs = [&](std::uint32_t p) { return p != run.Pixel; };
      const auto last = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first), differs);
      right = static_cast<int>(last.base() - row);
    }
    x += run.Length;
  }
  return {left, right};
}

std::vector<TRect> TRowSnapshot::ChangedRects(const TBitmap& bitmap) const {
  assert(Area.IsEmpty() || (Area.Right <= bitmap.Width && Area.Bottom <= bitmap.Height));
  std::vector<TRect> rects;
  for (int y = Area.Top; y < Area.Bottom; ++y) {
    const auto [left, right] = ChangedSpan(bitmap, y);
    if (left >= right) continue;
    const TRect row{left, y, right, y + 1};
    if (!rects.empty() && rects.back().Bottom == y)
      rects.back() = rects.back().Union(row);
    else
      rects.push_back(row);
  }
  return rects;
}

std::size_t TRowSnapshot::Bytes() const {
  return Runs.capacity() * sizeof(TRun) + RowStarts.capacity() * sizeof(std::uint32_t);
}
