// Design coordinates and device pixels: the one snapping rule, its inverse for the pointer, and
// the size of a buffer.
#include <gtest/gtest.h>

#include "platform/TDeviceScale.h"
#include "platform/TForm.h"

namespace {

const double Scales[] = {1, 1.25, 1.5, 1.75, 2, 2.5, 3};

// Each design pixel gets a block between its snapped edges: never empty at a scale of 1 or
// more, never wider than the scale rounded up, and the blocks of neighbours meet exactly.
TEST(TDeviceScale, NeighbouringDesignPixelsShareTheirDeviceEdges) {
  for (const double factor : Scales) {
    SCOPED_TRACE(factor);
    const TDeviceScale scale{factor};
    for (int v = -50; v < 900; ++v) {
      const int width = scale.Edge(v + 1) - scale.Edge(v);
      ASSERT_GE(width, 1) << v;
      ASSERT_LE(width, static_cast<int>(factor) + 1) << v;
      // A rectangle ending at v and one starting there share the device edge.
      ASSERT_EQ(scale.Rect({v - 3, 0, v, 1}).Right, scale.Rect({v, 0, v + 5, 1}).Left) << v;
    }
  }
}

TEST(TDeviceScale, EdgesAreTheDesignTimesTheScaleRoundedHalfUp) {
  struct Case {
    double Factor;
    int Design, Device;
  };
  const Case cases[] = {{1, 7, 7},      {1, -3, -3},     {2, 7, 14},      {1.5, 1, 2},   {1.5, 3, 5},
                        {1.5, -1, -1},  {1.25, 2, 3},    {1.25, 6, 8},    {1.75, 2, 4},  {1.5, 822, 1233},
                        {1.25, 822, 1028}, {3, 17, 51}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Factor << " x " << c.Design);
    EXPECT_EQ(TDeviceScale{c.Factor}.Edge(c.Design), c.Device);
  }
}

// The pointer's device pixel belongs to the design pixel whose block holds it, at the first
// and the last device pixel of every block.
TEST(TDeviceScale, EveryDevicePixelBelongsToTheDesignPixelWhoseBlockHoldsIt) {
  for (const double factor : Scales) {
    SCOPED_TRACE(factor);
    const TDeviceScale scale{factor};
    for (int device = -80; device < 1300; ++device) {
      const int design = scale.DesignPixelAt(device);
      ASSERT_LE(scale.Edge(design), device) << device;
      ASSERT_LT(device, scale.Edge(design + 1)) << device;
    }
    EXPECT_EQ(scale.DesignRectAt(scale.Rect({10, 20, 30, 40})), (TRect{10, 20, 30, 40}));
  }
}

TEST(TDeviceScale, BuffersAreRoundedUpSoThatNoDesignPixelIsCut) {
  struct Case {
    double Factor;
    int Design, Device;
  };
  const Case cases[] = {{1, 822, 822}, {2, 822, 1644}, {2, 606, 1212}, {1.5, 822, 1233},
                        {1.5, 607, 911}, {1.25, 821, 1027}, {1.75, 3, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Factor << " x " << c.Design);
    EXPECT_EQ(TDeviceScale{c.Factor}.BufferSize(c.Design), c.Device);
  }
}

// The window, frame included, stands in the middle of the work area; along an axis where it is
// larger, it starts where the area starts, so that its title bar can be reached.
TEST(PlaceCentred, CentresOnTheWorkAreaOrStartsWhereItStartsWhenLarger) {
  struct Case {
    TSize Outer;
    TRect WorkArea;
    TPoint Expected;
  };
  const Case cases[] = {
      {{822, 636}, {0, 0, 1920, 1040}, {549, 202}},
      {{822, 636}, {100, 30, 1380, 1054}, {329, 224}},  // a panel on the left and at the top
      {{1644, 1272}, {0, 0, 1280, 1024}, {0, 0}},       // 2x on a 1280 x 1024 screen
      {{1644, 900}, {0, 24, 1280, 1024}, {0, 74}},      // too wide only
      {{1000, 1272}, {0, 24, 1280, 1024}, {140, 24}},   // too high only
      {{1280, 1000}, {0, 24, 1280, 1024}, {0, 24}},     // exactly as wide
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Outer.Width << " x " << c.Outer.Height);
    EXPECT_EQ(PlaceCentred(c.Outer, c.WorkArea), c.Expected);
  }
}

}  // namespace
