// Forms above 1x: the buffer in device pixels, the pointer in design pixels, and a new scale
// painted whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SystemColors.h"
#include "platform/TCanvas.h"
#include "platform/controls/TPaintBox.h"
#include "tests/support/TestApp.h"

namespace {

class TClickBox : public TPaintBox {
public:
  TClickBox(TComponent* owner, std::vector<std::string>& log, std::string name, TColor color)
      : TPaintBox(owner), Fill(color) {
    OnClick = [&log, name](TObject*) { log.push_back(name); };
  }

protected:
  void Paint() override {
    Canvas().Brush.Color = Fill;
    Canvas().FillRect(ClientRect());
  }

private:
  TColor Fill;
};

struct TBox {
  const char* Name;
  TRect Bounds;
  TColor Color;
};

// Neighbours that touch, odd sizes and odd places, so that at 1.5x their edges fall on both
// halves of the snapping rule.
const TBox Boxes[] = {
    {"a", {10, 10, 17, 19}, 0x000000FF},
    {"b", {17, 10, 22, 19}, 0x0000FF00},
    {"c", {3, 19, 14, 25}, 0x00FF0000},
    {"d", {40, 41, 41, 42}, 0x00FF00FF},  // one design pixel
};

class FormScaleTest : public testing::TestWithParam<double> {
protected:
  TTestApp Test;
  std::vector<std::string> Log;

  TForm& MakeForm() {
    Test.Host.ScaleFactor = GetParam();
    TForm& form = Test.MakeForm(61, 47);
    for (const TBox& box : Boxes) {
      auto& control = form.CreateComponent<TClickBox>(Log, box.Name, box.Color);
      control.SetBounds(box.Bounds.Left, box.Bounds.Top, box.Bounds.Width(), box.Bounds.Height());
    }
    Test.Host.ProcessPendingPaints();
    return form;
  }

  // Who takes a click on a device pixel: a box's name, or "" for the form.
  std::string ClickedAt(TForm& form, TPoint device) {
    Log.clear();
    Test.Host.ClickDevicePixel(form, device);
    Test.Host.Advance(1000);  // no double clicks
    return Log.empty() ? std::string() : Log.back();
  }
};

TEST_P(FormScaleTest, TheBufferIsTheClientSizeTimesTheScaleRoundedUp) {
  TForm& form = MakeForm();
  const TDeviceScale scale{GetParam()};
  EXPECT_EQ(form.ClientWidth(), 61);
  EXPECT_EQ(Test.Host.Screen(form).Width, scale.BufferSize(61));
  EXPECT_EQ(Test.Host.Screen(form).Height, scale.BufferSize(47));
  // The form's colour reaches the last device pixel, in the last column rounded up too.
  const TBitmap& screen = Test.Host.Screen(form);
  EXPECT_EQ(screen.Row(screen.Height - 1)[screen.Width - 1], ColorToPixel(static_cast<std::uint32_t>(PlainColor(clBtnFace))));
}

// A click on the first or last device pixel of a control is on the control; one device pixel
// further out it is on its neighbour or the form, and what is shown there agrees.
TEST_P(FormScaleTest, ClicksOnTheEdgeDevicePixelsOfAControlAreOnIt) {
  TForm& form = MakeForm();
  const TDeviceScale scale{GetParam()};
  for (const TBox& box : Boxes) {
    SCOPED_TRACE(box.Name);
    const TRect device = scale.Rect(box.Bounds);
    for (const TPoint corner : {TPoint{device.Left, device.Top}, TPoint{device.Right - 1, device.Top},
                                TPoint{device.Left, device.Bottom - 1}, TPoint{device.Right - 1, device.Bottom - 1}}) {
      EXPECT_EQ(ClickedAt(form, corner), box.Name) << corner.X << "," << corner.Y;
      EXPECT_EQ(Test.Host.ScreenPixel(form, corner.X, corner.Y), box.Color);
    }
    for (const TPoint beyond : {TPoint{device.Left - 1, device.Top}, TPoint{device.Right, device.Bottom - 1},
                                TPoint{device.Left, device.Top - 1}, TPoint{device.Right - 1, device.Bottom}}) {
      EXPECT_NE(ClickedAt(form, beyond), box.Name) << beyond.X << "," << beyond.Y;
      EXPECT_NE(Test.Host.ScreenPixel(form, beyond.X, beyond.Y), box.Color);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, FormScaleTest, testing::Values(1.0, 1.5, 2.0, 1.25));

// The window moved to a screen of another scale: it is painted whole at the new scale, the 1x
// picture in blocks of 2 x 2.
TEST(FormScale, ANewScaleIsPaintedWhole) {
  TTestApp test;
  TForm& form = test.MakeForm(30, 20);
  std::vector<std::string> log;
  auto& box = form.CreateComponent<TClickBox>(log, "box", 0x00123456);
  box.SetBounds(5, 6, 7, 3);
  test.Host.ProcessPendingPaints();
  const TBitmap before = test.Host.Screen(form);

  test.Host.ChangeScale(2);
  const TBitmap& after = test.Host.Screen(form);
  ASSERT_EQ(after.Width, 60);
  ASSERT_EQ(after.Height, 40);
  int wrong = 0;
  for (int y = 0; y < after.Height; ++y)
    for (int x = 0; x < after.Width; ++x) wrong += after.Row(y)[x] != before.Row(y / 2)[x / 2];
  EXPECT_EQ(wrong, 0);
}

}  // namespace
