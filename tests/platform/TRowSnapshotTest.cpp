// The snapshot that tells the Qt host which pixels a paint changed: a pixel it misses stays
// wrong on the screen, so every change must be found, and only changed rows sent.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/TBitmap.h"
#include "platform/TRowSnapshot.h"

namespace {

constexpr std::uint32_t A = 0xFF102030, B = 0xFFE4E8EF, C = 0xFFC5C5C5;

struct TPixelChange {
  int X, Y;
  std::uint32_t Pixel;
};

TEST(RowSnapshot, OneRectanglePerRunOfChangedRows) {
  struct Case {
    const char* Name;
    std::vector<TPixelChange> Changes;
    std::vector<TRect> Expected;
  };
  // A 10x6 bitmap: rows of B with a run of A at x 3..5 and a run of C at x 6..7.
  const Case cases[] = {
      {"nothing changed", {}, {}},
      {"a pixel repainted in its own colour", {{4, 2, A}}, {}},
      {"a pixel that takes its neighbour run's colour", {{6, 1, A}}, {{6, 1, 7, 2}}},
      {"rows next to each other make one rectangle", {{1, 2, C}, {8, 3, A}}, {{1, 2, 9, 4}}},
      {"an unchanged row between makes two", {{1, 0, C}, {8, 2, A}}, {{1, 0, 2, 1}, {8, 2, 9, 3}}},
      {"outside the area is not looked at", {{0, 5, A}, {9, 4, C}}, {{9, 4, 10, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap bitmap(10, 6, B);
    for (int y = 0; y < 6; ++y) {
      for (int x = 3; x < 6; ++x) bitmap.Row(y)[x] = A;
      for (int x = 6; x < 8; ++x) bitmap.Row(y)[x] = C;
    }
    const TRowSnapshot snapshot(bitmap, {0, 0, 10, 5});
    for (const TPixelChange& change : c.Changes) bitmap.Row(change.Y)[change.X] = change.Pixel;
    EXPECT_EQ(snapshot.ChangedRects(bitmap), c.Expected);
  }
}

// Random pictures in three colours, so that changes often join or split runs; random areas;
// random changes inside and outside them.
TEST(RowSnapshot, FindsEveryChangedPixelAndOnlyChangedRows) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  const std::uint32_t palette[] = {A, B, C};
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int round = 0; round < 200; ++round) {
    const int width = 1 + pick(40), height = 1 + pick(20);
    TBitmap before(width, height);
    for (std::uint32_t& pixel : before.Pixels) pixel = palette[pick(3) == 0 ? pick(3) : 1];
    const int left = pick(width), top = pick(height);
    const TRect area{left, top, left + 1 + pick(width - left), top + 1 + pick(height - top)};
    const TRowSnapshot snapshot(before, area);
    TBitmap after = before;
    for (int n = pick(6); n > 0; --n) after.Row(pick(height))[pick(width)] = palette[pick(3)];

    const auto changed = [&](int x, int y) { return before.Row(y)[x] != after.Row(y)[x]; };
    const std::vector<TRect> rects = snapshot.ChangedRects(after);
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const TRect& r = rects[i];
      ASSERT_EQ(r.Intersect(area), r);
      if (i > 0) {
        ASSERT_LT(rects[i - 1].Bottom, r.Top);  // a row between, or they would be one
      }
      bool leftColumn = false, rightColumn = false;
      for (int y = r.Top; y < r.Bottom; ++y) {
        bool rowChanged = false;
        for (int x = r.Left; x < r.Right; ++x) rowChanged = rowChanged || changed(x, y);
        ASSERT_TRUE(rowChanged) << "row " << y;
        leftColumn = leftColumn || changed(r.Left, y);
        rightColumn = rightColumn || changed(r.Right - 1, y);
      }
      ASSERT_TRUE(leftColumn && rightColumn) << "wider than its changes";
    }
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x) {
        if (!changed(x, y)) continue;
        bool covered = false;
        for (const TRect& r : rects) covered = covered || r.Contains({x, y});
        ASSERT_TRUE(covered) << "missed " << x << "," << y;
      }
  }
}

}  // namespace
