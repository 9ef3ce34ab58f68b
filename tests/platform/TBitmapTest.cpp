// Pixel storage: a window-sized buffer lies on huge-page boundaries, every other size is
// ordinary, and all of them hold, copy and compare their pixels alike.
#include "platform/TBitmap.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(TBitmapStorage, EverySizeHoldsCopiesAndComparesItsPixels) {
  struct Case {
    int width, height;
    bool onHugePageBoundary;
  };
  const Case cases[] = {
      {3, 2, false},       // a button's picture
      {822, 606, true},    // the main window: just under 2 MB
      {1024, 1024, true},  // exactly 4 MB
      {600, 500, false},   // 1.2 MB: a huge page would waste a third of it
      {0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    TBitmap bitmap(c.width, c.height, 0xFF112233u);
    ASSERT_EQ(bitmap.Pixels.size(), static_cast<std::size_t>(c.width) * c.height);
    if (!bitmap.Pixels.empty()) {
      const auto address = reinterpret_cast<std::uintptr_t>(bitmap.Pixels.data());
      EXPECT_EQ(address % (2 * 1024 * 1024) == 0, c.onHugePageBoundary);
      bitmap.Row(c.height - 1)[c.width - 1] = 0xFF445566u;
    }
    TBitmap copy = bitmap;
    EXPECT_TRUE(copy.Pixels == bitmap.Pixels);
    if (!copy.Pixels.empty()) {
      EXPECT_EQ(copy.Row(0)[0], 0xFF112233u);
      copy.Row(0)[0] = 0;
      EXPECT_FALSE(copy.Pixels == bitmap.Pixels);
    }
    bitmap = TBitmap(2, 2);  // the old storage goes back as it came
    EXPECT_EQ(bitmap.Row(1)[1], 0xFF000000u);
  }
}

}  // namespace
