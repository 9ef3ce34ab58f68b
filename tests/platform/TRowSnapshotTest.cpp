// The snapshot that tells the Qt host which pixels a paint changed: a pixel it misses stays
// wrong on the screen, so every change must be found, and only changed rows sent. It is kept
// from paint to paint, so what it keeps must follow every change it was shown.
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

// A 10x6 bitmap: rows of B with a run of A at x 3..5 and a run of C at x 6..7.
TBitmap Striped() {
  TBitmap bitmap(10, 6, B);
  for (int y = 0; y < 6; ++y) {
    for (int x = 3; x < 6; ++x) bitmap.Row(y)[x] = A;
    for (int x = 6; x < 8; ++x) bitmap.Row(y)[x] = C;
  }
  return bitmap;
}

TEST(RowSnapshot, OneRectanglePerRunOfChangedRows) {
  struct Case {
    const char* Name;
    std::vector<TPixelChange> Changes;
    std::vector<TRect> Expected;
  };
  const Case cases[] = {
      {"nothing changed", {}, {}},
      {"a pixel repainted in its own colour", {{4, 2, A}}, {}},
      {"a pixel that takes its neighbour run's colour", {{6, 1, A}}, {{6, 1, 7, 2}}},
      {"a run that moves by one", {{3, 1, B}, {6, 1, A}}, {{3, 1, 7, 2}}},
      {"the first and the last pixel read", {{1, 3, A}, {8, 3, A}}, {{1, 3, 9, 4}}},
      {"rows next to each other make one rectangle", {{1, 2, C}, {8, 3, A}}, {{1, 2, 9, 4}}},
      {"an unchanged row between makes two", {{1, 0, C}, {8, 2, A}}, {{1, 0, 2, 1}, {8, 2, 9, 3}}},
      {"a run split in three", {{4, 0, B}}, {{4, 0, 5, 1}}},
      {"runs joined across the area", {{3, 2, B}, {4, 2, B}, {5, 2, B}, {6, 2, B}, {7, 2, B}}, {{3, 2, 8, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap bitmap = Striped();
    for (const TRect area : {TRect{0, 0, 10, 6}, TRect{0, 0, 10, 4}, TRect{1, 0, 9, 6}}) {
      SCOPED_TRACE(testing::Message() << "read " << area.Left << "," << area.Top << " to " << area.Right << ","
                                      << area.Bottom);
      TBitmap bitmap = Striped();
      TRowSnapshot snapshot;
      snapshot.Update(bitmap, {0, 0, 10, 6});
      for (const TPixelChange& change : c.Changes) bitmap.Row(change.Y)[change.X] = change.Pixel;
      EXPECT_EQ(snapshot.Update(bitmap, area), c.Expected);
      EXPECT_EQ(snapshot.Update(bitmap, area), std::vector<TRect>{}) << "the changes were not kept";
    }
  }
}

// Pixels are read only inside the area; a change outside it is found once its place is read.
TEST(RowSnapshot, AChangeOutsideTheAreaIsFoundWhenItsPlaceIsRead) {
  TBitmap bitmap = Striped();
  TRowSnapshot snapshot;
  snapshot.Update(bitmap, {0, 0, 10, 6});
  bitmap.Row(5)[0] = A;
  bitmap.Row(1)[9] = C;
  bitmap.Row(1)[4] = C;
  EXPECT_EQ(snapshot.Update(bitmap, {2, 0, 8, 5}), (std::vector<TRect>{{4, 1, 5, 2}}));
  EXPECT_EQ(snapshot.Update(bitmap, {0, 0, 10, 6}), (std::vector<TRect>{{9, 1, 10, 2}, {0, 5, 1, 6}}));
}

TEST(RowSnapshot, AllOfTheAreaWhenNothingKeptFitsTheBitmap) {
  TBitmap bitmap = Striped();
  TRowSnapshot snapshot;
  EXPECT_EQ(snapshot.Update(bitmap, {2, 2, 5, 4}), (std::vector<TRect>{{2, 2, 5, 4}})) << "the first time";
  EXPECT_EQ(snapshot.Update(bitmap, {-5, -5, 50, 50}), std::vector<TRect>{}) << "beyond the bitmap";

  snapshot.Forget();
  EXPECT_EQ(snapshot.Update(bitmap, {-1, 0, 10, 9}), (std::vector<TRect>{{0, 0, 10, 6}})) << "after Forget";

  TBitmap wider(12, 6, B);
  EXPECT_EQ(snapshot.Update(wider, {0, 1, 12, 3}), (std::vector<TRect>{{0, 1, 12, 3}})) << "another size";
  wider.Row(5)[11] = A;
  EXPECT_EQ(snapshot.Update(wider, {0, 0, 12, 6}), (std::vector<TRect>{{11, 5, 12, 6}})) << "the new size kept";
}

// Random pictures in three colours, so that changes often join or split runs, changed in random
// areas and checked paint after paint on the same snapshot.
TEST(RowSnapshot, FindsEveryChangedPixelAndOnlyChangedRows) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  const std::uint32_t palette[] = {A, B, C};
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int picture = 0; picture < 20; ++picture) {
    const int width = 1 + pick(40), height = 1 + pick(20);
    TBitmap after(width, height);
    for (std::uint32_t& pixel : after.Pixels) pixel = palette[pick(3) == 0 ? pick(3) : 1];
    TRowSnapshot snapshot;
    snapshot.Update(after, {0, 0, width, height});
    for (int paint = 0; paint < 20; ++paint) {
      const TBitmap before = after;
      const int left = pick(width), top = pick(height);
      const TRect area{left, top, left + 1 + pick(width - left), top + 1 + pick(height - top)};
      for (int n = pick(6); n > 0; --n)
        after.Row(area.Top + pick(area.Height()))[area.Left + pick(area.Width())] = palette[pick(3)];

      const auto changed = [&](int x, int y) { return before.Row(y)[x] != after.Row(y)[x]; };
      const std::vector<TRect> rects = snapshot.Update(after, area);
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
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          if (!changed(x, y)) continue;
          bool covered = false;
          for (const TRect& r : rects) covered = covered || r.Contains({x, y});
          ASSERT_TRUE(covered) << "missed " << x << "," << y;
        }
    }
  }
}

}  // namespace
