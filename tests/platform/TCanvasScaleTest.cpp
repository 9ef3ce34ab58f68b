// The canvas above 1x: shapes are the design's pixels as blocks between snapped edges, text is
// drawn at the device's size, pictures are laid down at the target's scale.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/TCanvas.h"
#include "platform/services/FontSetup.h"

namespace {

constexpr TColor Paper = 0xFFFFFF;
constexpr TSize Design{40, 30};

TBitmap PaperBitmap(TDeviceScale scale) {
  TBitmap bitmap(scale.BufferSize(Design.Width), scale.BufferSize(Design.Height), ColorToPixel(Paper));
  bitmap.Scale = scale;
  return bitmap;
}

TBitmap Drawn(TDeviceScale scale, const std::function<void(TBitmap&)>& draw) {
  TBitmap bitmap = PaperBitmap(scale);
  draw(bitmap);
  return bitmap;
}

struct TScene {
  const char* Name;
  std::function<void(TBitmap&)> Draw;
};

// Every shape the kit builds its look from: fills, outlines, cut corners, gradient rows, lines,
// the focus cue, single pixels, and a control's canvas with its own origin and clip.
const std::vector<TScene>& Scenes() {
  static const std::vector<TScene> scenes = {
      {"fills and outlines",
       [](TBitmap& b) {
         TCanvas canvas(b);
         canvas.Brush.Color = 0x00336699;
         canvas.FillRect({3, 4, 17, 11});
         canvas.Pen.Color = 0x000000FF;
         canvas.Brush.Color = 0x0000FF00;
         canvas.Rectangle(17, 4, 29, 21);
       }},
      {"cut corners",
       [](TBitmap& b) {
         TCanvas canvas(b);
         canvas.Pen.Color = 0x00808080;
         canvas.Brush.Color = 0x00E0E0FF;
         canvas.RoundRect(2, 3, 37, 27, 3, 3);
         canvas.RoundRect(6, 7, 30, 24, 9, 7);
       }},
      {"gradient bands",
       [](TBitmap& b) {
         TCanvas canvas(b);
         for (int y = 0; y < Design.Height; ++y) {
           canvas.Pen.Color = static_cast<TColor>(0x00010203 * y);
           canvas.MoveTo(1, y);
           canvas.LineTo(Design.Width - 1, y);
         }
       }},
      {"lines and the focus cue",
       [](TBitmap& b) {
         TCanvas canvas(b);
         canvas.Pen.Color = 0x00FF0000;
         canvas.MoveTo(1, 1);
         canvas.LineTo(30, 13);
         canvas.LineTo(30, 28);
         const TPoint points[] = {{2, 28}, {9, 15}, {20, 26}};
         canvas.Polyline(points);
         canvas.Pen.Color = 0x00000000;
         canvas.DrawFocusRect({5, 5, 25, 20});
         canvas.SetPixel(38, 2, 0x00123456);
       }},
      {"a control's canvas",
       [](TBitmap& b) {
         TCanvas canvas(b, {7, 5}, {9, 6, 31, 23});
         canvas.Brush.Color = 0x00445566;
         canvas.FillRect({0, 0, 40, 40});
         canvas.Pen.Color = 0x00FFFFFF;
         canvas.Rectangle(1, 2, 15, 9);
       }},
  };
  return scenes;
}

// Each device pixel shows the 1x pixel of the design pixel it belongs to. At 2x and 3x that is
// the 1x picture scaled up with nearest neighbour; at 1.5x and 1.25x design pixels become one
// or two device pixels, with neither gaps nor overlaps between neighbours.
TEST(TCanvasScale, ShapesAreTheDesignPixelsAsBlocksBetweenSnappedEdges) {
  for (const TScene& scene : Scenes()) {
    const TBitmap reference = Drawn({1}, scene.Draw);
    for (const double factor : {1.25, 1.5, 2.0, 3.0}) {
      SCOPED_TRACE(testing::Message() << scene.Name << " at " << factor);
      const TDeviceScale scale{factor};
      const TBitmap scaled = Drawn(scale, scene.Draw);
      int wrong = 0;
      for (int y = 0; y < scaled.Height; ++y)
        for (int x = 0; x < scaled.Width; ++x)
          wrong += scaled.Row(y)[x] != reference.Row(scale.DesignPixelAt(y))[scale.DesignPixelAt(x)];
      EXPECT_EQ(wrong, 0) << "device pixels unlike their design pixel";
    }
  }
}

TEST(TCanvasScale, PicturesAreLaidDownAtTheTargetsScale) {
  // Two design pixels of a picture made at 1x, and the same two made at 2x with a finer edge.
  TBitmap designPicture(2, 1);
  designPicture.Row(0)[0] = 0xFF0000FFu;
  designPicture.Row(0)[1] = 0xFF00FF00u;
  TBitmap finePicture(4, 2);
  finePicture.Scale = {2};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) finePicture.Row(y)[x] = x == 1 ? 0xFFFF0000u : 0xFF0000FFu;

  TBitmap target = PaperBitmap({2});
  TCanvas canvas(target);
  canvas.Draw(3, 4, designPicture);
  canvas.Draw(10, 4, finePicture);
  for (int x = 0; x < 4; ++x)
    for (int y = 8; y < 10; ++y) EXPECT_EQ(target.Row(y)[6 + x], x < 2 ? 0xFF0000FFu : 0xFF00FF00u) << x;
  for (int x = 0; x < 4; ++x)
    for (int y = 8; y < 10; ++y) EXPECT_EQ(target.Row(y)[20 + x], finePicture.Row(y - 8)[x]) << x;
  EXPECT_EQ(target.Row(8)[24], ColorToPixel(Paper));
}

class TCanvasScaleText : public testing::Test {
protected:
  static void SetUpTestSuite() { EnsureHeadlessGui(); }

  static constexpr const char* Line = "Your target is to click a small block";

  static TBitmap DrawnText(TDeviceScale scale, TRect& box) {
    TBitmap bitmap(scale.BufferSize(240), scale.BufferSize(20), ColorToPixel(Paper));
    bitmap.Scale = scale;
    TCanvas canvas(bitmap);
    canvas.Brush.Style = bsClear;
    canvas.Font.Color = 0x00800000;
    box = {3, 2, 240, 20};
    canvas.DrawText(Line, box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    canvas.DrawText(Line, box, DT_SINGLELINE | DT_NOPREFIX);
    return bitmap;
  }
};

// Text drawn at the device's size has edges finer than a design pixel: of the 2 x 2 blocks
// that hold ink, under half are of one colour, where the 1x text doubled has all of them so.
TEST_F(TCanvasScaleText, TextAt2xIsDrawnAtTheDevicesResolution) {
  const TDeviceScale scale{2};
  TRect box;
  const TBitmap text = DrawnText(scale, box);
  TRect designBox;
  const TBitmap doubled = DrawnText({1}, designBox);
  auto uniformShare = [](auto pixel, int width, int height) {
    int inked = 0, uniform = 0;
    for (int y = 0; y + 1 < height; y += 2)
      for (int x = 0; x + 1 < width; x += 2) {
        const std::uint32_t a = pixel(x, y), b = pixel(x + 1, y), c = pixel(x, y + 1), d = pixel(x + 1, y + 1);
        const std::uint32_t paper = ColorToPixel(Paper);
        if (a == paper && b == paper && c == paper && d == paper) continue;
        ++inked;
        uniform += a == b && b == c && c == d;
      }
    return inked == 0 ? 1.0 : static_cast<double>(uniform) / inked;
  };
  const double fine = uniformShare([&](int x, int y) { return text.Row(y)[x]; }, text.Width, text.Height);
  const double blocky =
      uniformShare([&](int x, int y) { return doubled.Row(y / 2)[x / 2]; }, 2 * doubled.Width, 2 * doubled.Height);
  EXPECT_LT(fine, 0.5);
  EXPECT_EQ(blocky, 1.0);
}

// What is measured holds the ink at every scale: these letters have no tails or overhangs.
TEST_F(TCanvasScaleText, InkStaysInsideTheMeasuredBoxAtEveryScale) {
  for (const double factor : {1.0, 1.25, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(factor);
    TBitmap bitmap(TDeviceScale{factor}.BufferSize(120), TDeviceScale{factor}.BufferSize(20), ColorToPixel(Paper));
    bitmap.Scale = {factor};
    TCanvas canvas(bitmap);
    canvas.Brush.Style = bsClear;
    canvas.Font.Color = 0;
    const std::string text = "Blinkshot 100";
    canvas.TextOut(4, 3, text);
    const TRect box = DeviceRectOf(bitmap, Bounds(4, 3, canvas.TextWidth(text), canvas.TextHeight(text)));
    int outside = 0;
    for (int y = 0; y < bitmap.Height; ++y)
      for (int x = 0; x < bitmap.Width; ++x)
        outside += bitmap.Row(y)[x] != ColorToPixel(Paper) && !box.Contains({x, y});
    EXPECT_EQ(outside, 0);
  }
}

}  // namespace
