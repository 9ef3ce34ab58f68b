// The canvas: operations on small surfaces and the exact pixels they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/SystemColors.h"
#include "platform/TCanvas.h"
#include "platform/services/FontSetup.h"
#include "platform/services/TTextEngine.h"

namespace {

// Draws into small bitmaps and compares what is left with expected pictures spelled out as
// character rows, or with sets of coordinates. A test starts from a surface filled with paper,
// sets pen, brush or font, calls the canvas, then reads the bitmap directly or asks the canvas for
// single pixels. Line and shape tests pin whole pictures. Text tests avoid pinning glyph shapes,
// which depend on the installed fonts: they compare measurements with each other, or the ink of
// one drawing with the shifted ink of another. The text fixture must set up the headless GUI
// before fonts are used.
constexpr TColor Paper = 0xFFFFFF;
// TColor keeps red in the lowest byte, so this is pure red and Fill is pure green. The three
// colours must stay distinct, because Picture tells them apart by exact value.
constexpr TColor Ink = 0x0000FF;
constexpr TColor Fill = 0x00FF00;
// What GetPixel returns for a position it may not read, be it beyond the surface or only outside
// the clip.
constexpr TColor Outside = static_cast<TColor>(0xFFFFFFFFu);

TBitmap PaperBitmap(int width, int height) { return TBitmap(width, height, ColorToPixel(Paper)); }

// One character per pixel: '.' paper, '#' ink, 'o' fill, '?' anything else; rows end in '\n'.
std::string Picture(const TBitmap& bitmap) {
  std::string picture;
  for (int y = 0; y < bitmap.Height; ++y) {
    for (int x = 0; x < bitmap.Width; ++x) {
      // The comparison is made in TColor terms because stored pixels have another byte order and
      // carry an alpha byte.
      const TColor color = static_cast<TColor>(PixelToColor(bitmap.Row(y)[x]));
      picture += color == Paper ? '.' : color == Ink ? '#' : color == Fill ? 'o' : '?';
    }
    picture += '\n';
  }
  return picture;
}

// Ends each row, the last included, with a newline as Picture does, so the two strings can be
// compared directly and a failure prints as a readable grid.
std::string Rows(std::initializer_list<const char*> rows) {
  std::string picture;
  for (const char* row : rows) picture += std::string(row) + '\n';
  return picture;
}

using TPixelSet = std::set<std::pair<int, int>>;

// Counts whatever differs from paper, not just the Ink colour: brush fill and the softened edges
// of glyphs are in the set too.
TPixelSet InkedPixels(const TBitmap& bitmap) {
  TPixelSet pixels;
  for (int y = 0; y < bitmap.Height; ++y)
    for (int x = 0; x < bitmap.Width; ++x)
      if (bitmap.Row(y)[x] != ColorToPixel(Paper)) pixels.insert({x, y});
  return pixels;
}

TPixelSet LinePixels(TPoint from, TPoint to) {
  // The line tests start at (12, 12) and reach at most 9 pixels away, so coordinates stay within 3
  // to 21. A 24 x 24 surface therefore cuts nothing off and the pixel counts hold.
  TBitmap bitmap = PaperBitmap(24, 24);
  TCanvas canvas(bitmap);
  canvas.Pen.Color = Ink;
  canvas.MoveTo(from.X, from.Y);
  canvas.LineTo(to.X, to.Y);
  return InkedPixels(bitmap);
}

// The returned canvas goes on painting into the caller's bitmap, so the bitmap has to outlive it.
// The pen is left at its starting place, (0, 0), which several tests rely on by calling LineTo
// first.
TCanvas InkCanvas(TBitmap& bitmap) {
  TCanvas canvas(bitmap);
  canvas.Pen.Color = Ink;
  canvas.Brush.Color = Fill;
  return canvas;
}

// ---- Lines ----

TEST(TCanvasLines, StraightAndDiagonalLinesLeaveOutTheEndPixelInEveryDirection) {
  const TPoint centre{12, 12};
  const TPoint steps[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  for (TPoint step : steps) {
    SCOPED_TRACE(testing::Message() << "step " << step.X << "," << step.Y);
    const TPoint end{centre.X + 5 * step.X, centre.Y + 5 * step.Y};
    TPixelSet expected;
    // Five steps give i from 0 to 4, so the end is not expected. For step (1, -1) the line goes
    // from (12, 12) towards (17, 7) and its last pixel is (16, 8).
    for (int i = 0; i < 5; ++i) expected.insert({centre.X + i * step.X, centre.Y + i * step.Y});
    EXPECT_EQ(LinePixels(centre, end), expected);
  }
}

TEST(TCanvasLines, ALineDrawnBackwardsCoversTheSamePixels) {
  const TPoint centre{12, 12};
  // The offsets cover shallow and steep lines in all four quadrants. Those with a slope of exactly
  // one half, such as (6, 3), pass midway between two pixels, where a tie settled by the direction
  // of travel would give different pixels on the way back.
  const TPoint offsets[] = {{7, 3}, {3, 7}, {-3, 7}, {-7, 3}, {-7, -3}, {-3, -7}, {3, -7}, {7, -3},
                            {6, 3}, {-6, 3}, {8, 1}, {1, -8}, {9, 4}, {-4, -9}};
  for (TPoint offset : offsets) {
    SCOPED_TRACE(testing::Message() << "offset " << offset.X << "," << offset.Y);
    const TPoint end{centre.X + offset.X, centre.Y + offset.Y};
    TPixelSet forwards = LinePixels(centre, end);
    TPixelSet backwards = LinePixels(end, centre);
    EXPECT_EQ(forwards.count({centre.X, centre.Y}), 1u);
    EXPECT_EQ(forwards.count({end.X, end.Y}), 0u);
    // A line has one pixel for each step along its longer axis: offset (7, 3) gives 7 pixels, with
    // the start counted and the end not.
    EXPECT_EQ(forwards.size(), static_cast<std::size_t>(std::max(std::abs(offset.X), std::abs(offset.Y))));
    // Each direction lacks its own end pixel, so the two sets can only be equal once both missing
    // ends are put in.
    forwards.insert({end.X, end.Y});
    backwards.insert({centre.X, centre.Y});
    EXPECT_EQ(forwards, backwards);
  }
}

// Pins where a shallow line steps, ties included, so that frames keep their look.
TEST(TCanvasLines, ShallowLinesStepEvenly) {
  struct Case {
    TPoint to;
    std::string expected;
  };
  // Towards (6, 2) the height rises by a third per column, so columns 2 to 4 round to row 1.
  // Towards (6, 3) columns 1, 3 and 5 lie exactly halfway between rows, and the tie stays on the
  // upper row: column 1 at 0.5 is painted in row 0.
  const Case cases[] = {
      {{6, 2}, Rows({"##.....", "..###..", ".....#.", "......."})},
      {{6, 3}, Rows({"##.....", "..##...", "....##.", "......."})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.to.X << "," << c.to.Y);
    TBitmap bitmap = PaperBitmap(7, 4);
    TCanvas canvas = InkCanvas(bitmap);
    // No MoveTo comes first: the line starts from a new canvas's pen position, (0, 0).
    canvas.LineTo(c.to.X, c.to.Y);
    EXPECT_EQ(Picture(bitmap), c.expected);
  }
}

TEST(TCanvasLines, LineToMovesThePenAndMoveToDrawsNothing) {
  TBitmap bitmap = PaperBitmap(6, 3);
  TCanvas canvas = InkCanvas(bitmap);
  canvas.MoveTo(1, 1);
  EXPECT_EQ(canvas.PenPos(), (TPoint{1, 1}));
  canvas.LineTo(1, 1);  // no length: nothing to paint
  canvas.LineTo(4, 1);
  EXPECT_EQ(canvas.PenPos(), (TPoint{4, 1}));
  // The line before stopped short of (4, 1), and this one paints that corner as its first pixel.
  // Joined lines thus have neither a gap nor a pixel painted twice. The end at y = 3 is below the
  // 3-row surface, which does no harm.
  canvas.LineTo(4, 3);
  EXPECT_EQ(Picture(bitmap), Rows({"......",  //
                                   ".####.",  //
                                   "....#."}));
}

// Pen position is kept apart from painting, so code that switches the pen off midway still
// continues from the right point.
TEST(TCanvasLines, ClearPenDrawsNothingButStillMoves) {
  TBitmap bitmap = PaperBitmap(4, 2);
  TCanvas canvas = InkCanvas(bitmap);
  canvas.Pen.Style = psClear;
  canvas.LineTo(3, 0);
  EXPECT_EQ(canvas.PenPos(), (TPoint{3, 0}));
  EXPECT_EQ(Picture(bitmap), Rows({"....", "...."}));
}

TEST(TCanvasLines, PolylineLeavesOutTheLastPixelAndLeavesThePenAlone) {
  TBitmap bitmap = PaperBitmap(7, 5);
  TCanvas canvas = InkCanvas(bitmap);
  // Parks the pen away from all the points, so that a Polyline built on MoveTo and LineTo without
  // restoring the position would be noticed.
  canvas.MoveTo(6, 4);
  const TPoint points[] = {{1, 1}, {5, 1}, {5, 4}};
  canvas.Polyline(points);
  EXPECT_EQ(canvas.PenPos(), (TPoint{6, 4}));
  EXPECT_EQ(Picture(bitmap), Rows({".......",  //
                                   ".#####.",  //
                                   ".....#.",  //
                                   ".....#.",  //
                                   "......."}));
}

// ---- Shapes ----

TEST(TCanvasShapes, RectanglesAndRoundRectsPaintOutlineAndInside) {
  struct Case {
    const char* name;
    TPenStyle pen;
    TBrushStyle brush;
    int corner;  // 0: Rectangle, else RoundRect with that corner size
    std::string expected;
  };
  // The rectangle (1, 1, 7, 5) covers columns 1 to 6 and rows 1 to 4, right and bottom being
  // exclusive. With a clear pen the outline's pixels stay paper rather than being taken over by
  // the brush, so the inside is still columns 2 to 5. A corner size of 3 takes just one pixel off
  // each corner.
  const Case cases[] = {
      {"rectangle", psSolid, bsSolid, 0, Rows({"........", ".######.", ".#oooo#.", ".#oooo#.", ".######.", "........"})},
      {"outline only", psSolid, bsClear, 0, Rows({"........", ".######.", ".#....#.", ".#....#.", ".######.", "........"})},
      {"inside only", psClear, bsSolid, 0, Rows({"........", "........", "..oooo..", "..oooo..", "........", "........"})},
      {"round", psSolid, bsSolid, 3, Rows({"........", "..####..", ".#oooo#.", ".#oooo#.", "..####..", "........"})},
      {"round outline", psSolid, bsClear, 3, Rows({"........", "..####..", ".#....#.", ".#....#.", "..####..", "........"})},
      {"round inside", psClear, bsSolid, 3, Rows({"........", "........", "..oooo..", "..oooo..", "........", "........"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap bitmap = PaperBitmap(8, 6);
    TCanvas canvas = InkCanvas(bitmap);
    canvas.Pen.Style = c.pen;
    canvas.Brush.Style = c.brush;
    if (c.corner == 0) canvas.Rectangle(1, 1, 7, 5);
    else canvas.RoundRect(1, 1, 7, 5, c.corner, c.corner);
    EXPECT_EQ(Picture(bitmap), c.expected);
  }
}

TEST(TCanvasShapes, NarrowShapesAreAllOutline) {
  struct Case {
    TRect rect;
    std::string expected;
  };
  // In a shape two pixels wide or high each pixel belongs to an edge, so the brush colour must not
  // appear. The last rectangle has equal left and right edges and must leave no trace, not even a
  // one-pixel line.
  const Case cases[] = {
      {{1, 1, 3, 3}, Rows({".....", ".##..", ".##..", "....."})},
      {{1, 1, 2, 4}, Rows({".....", ".#...", ".#...", ".#..."})},
      {{1, 2, 5, 3}, Rows({".....", ".....", ".####", "....."})},
      {{2, 2, 2, 4}, Rows({".....", ".....", ".....", "....."})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.Left << "," << c.rect.Top << "," << c.rect.Right << "," << c.rect.Bottom);
    TBitmap bitmap = PaperBitmap(5, 4);
    TCanvas canvas = InkCanvas(bitmap);
    canvas.Rectangle(c.rect);
    EXPECT_EQ(Picture(bitmap), c.expected);
  }
}

// The dots run on round the corners, so that every other pixel of the whole outline is inked;
// a rectangle too thin to have an inside has no outline to go round.
TEST(TCanvasShapes, FocusRectInksEveryOtherPixelOfItsOutline) {
  struct Case {
    TRect rect;
    std::string expected;
  };
  // Walking clockwise from the top left corner, pixels at even distances are inked. The first
  // outline has 2 * (6 + 4) - 4 = 16 pixels, of which 8 are dots. The right edge shows the pattern
  // turning the corner: (6, 1) is 5 steps along and stays blank, (6, 2) is 6 steps along and is
  // inked.
  const Case cases[] = {
      {{1, 1, 7, 5}, Rows({"........", ".#.#.#..", "......#.", ".#......", "..#.#.#.", "........"})},
      {{0, 0, 3, 3}, Rows({"#.#.....", "........", "#.#.....", "........", "........", "........"})},
      {{1, 1, 2, 5}, Rows({"........", "........", "........", "........", "........", "........"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.Left << "," << c.rect.Top << "," << c.rect.Right << "," << c.rect.Bottom);
    TBitmap bitmap = PaperBitmap(8, 6);
    TCanvas canvas = InkCanvas(bitmap);
    canvas.DrawFocusRect(c.rect);
    EXPECT_EQ(Picture(bitmap), c.expected);
  }
}

// Other corner sizes follow quarter ellipses, and the outline stays closed where a row steps in
// by more than one pixel.
TEST(TCanvasShapes, LargerRoundCornersFollowAQuarterEllipse) {
  struct Case {
    TSize size;
    int cornerWidth;
    int cornerHeight;
    std::string expected;
  };
  // The corner size is that of a whole ellipse, so each corner takes up about half of it: width 9
  // leaves 11 - 2 * 4 = 3 pixels in the top row. The next row begins at column 0, so columns 0 to
  // 3 must all be inked there to meet the 4th column of the row above. Inking only column 0 would
  // leave a hole.
  const Case cases[] = {
      {{9, 9}, 5, 5, Rows({"..#####..", ".#.....#.", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#",
                           ".#.....#.", "..#####.."})},
      {{11, 4}, 9, 3, Rows({"....###....", "####...####", "####...####", "....###...."})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cornerWidth << "x" << c.cornerHeight);
    TBitmap bitmap = PaperBitmap(c.size.Width, c.size.Height);
    TCanvas canvas = InkCanvas(bitmap);
    canvas.Brush.Style = bsClear;
    canvas.RoundRect(0, 0, c.size.Width, c.size.Height, c.cornerWidth, c.cornerHeight);
    EXPECT_EQ(Picture(bitmap), c.expected);
  }
}

// FillRect differs from Rectangle here: it has no outline and uses the brush colour whatever the
// brush style, so a clear brush does not turn it off.
TEST(TCanvasShapes, FillRectCoversLeftToRightMinusOneEvenWithAClearBrush) {
  for (TBrushStyle style : {bsSolid, bsClear}) {
    SCOPED_TRACE(style == bsSolid ? "solid" : "clear");
    TBitmap bitmap = PaperBitmap(6, 4);
    TCanvas canvas = InkCanvas(bitmap);
    canvas.Brush.Style = style;
    canvas.FillRect({1, 1, 4, 3});
    EXPECT_EQ(Picture(bitmap), Rows({"......", ".ooo..", ".ooo..", "......"}));
  }
}

// Fills run in wide blocks, and whole rows as one run: every length and every cut by the
// clip and the edges must still end exactly at the rectangle.
TEST(TCanvasShapes, FillsEndExactlyAtTheRectangleClipAndEdges) {
  // Wide enough for long runs that leave a remainder, so that both the block part and the tail of
  // a fill are exercised.
  constexpr int Width = 70;
  constexpr int Height = 5;
  struct Case {
    const char* name;
    TRect rect;
    TRect clip;
  };
  const Case cases[] = {
      {"whole rows", {0, 1, Width, 3}, {0, 0, Width, Height}},
      {"beyond every edge", {-5, -2, Width + 9, Height + 4}, {0, 0, Width, Height}},
      {"whole rows cut by the clip", {0, 0, Width, Height}, {0, 2, Width, 4}},
      {"a long run with a tail", {2, 1, 2 + 37, 4}, {0, 0, Width, Height}},
      {"a run cut on the right by the clip", {0, 1, Width, 2}, {0, 0, Width - 1, Height}},
      {"one pixel", {69, 4, 70, 5}, {0, 0, Width, Height}},
      {"nothing", {10, 3, 10, 4}, {0, 0, Width, Height}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap bitmap = PaperBitmap(Width, Height);
    // The clip is given in the bitmap's own coordinates. With the origin at (0, 0) they are also
    // the canvas's coordinates, so rectangle and clip can be intersected as they are.
    TCanvas canvas(bitmap, {0, 0}, c.clip);
    canvas.Brush.Color = Fill;
    canvas.FillRect(c.rect);
    // None of the clips reaches beyond the bitmap, so this intersection accounts for the surface's
    // edges as well. For the empty rectangle it contains no pixel and the whole surface must stay
    // paper.
    const TRect filled = c.rect.Intersect(c.clip);
    // The assertion ends the test at the first wrong pixel, which keeps one bad fill from
    // reporting up to 350 failures. Later cases are then not run.
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x)
        ASSERT_EQ(static_cast<TColor>(PixelToColor(bitmap.Row(y)[x])), filled.Contains({x, y}) ? Fill : Paper)
            << x << "," << y;
  }
}

// ---- Pixels, origin and clipping ----

TEST(TCanvasPixels, ReadsAndWritesInsideTheSurfaceOnly) {
  TBitmap bitmap = PaperBitmap(3, 2);
  TCanvas canvas(bitmap);
  canvas.SetPixel(1, 1, 0x123456);
  EXPECT_EQ(canvas.GetPixel(1, 1), 0x123456);
  // Checks the stored form itself: the colour 0x123456 has red 0x56 in its low byte, while the
  // pixel is 0xAARRGGBB with full alpha, so red and blue change places.
  EXPECT_EQ(bitmap.Row(1)[1], 0xFF563412u);
  // The points just past each edge catch limits that are off by one, and the far one catches an
  // address computed before the range check.
  const TPoint outside[] = {{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {-100, 500}};
  for (TPoint p : outside) {
    SCOPED_TRACE(testing::Message() << p.X << "," << p.Y);
    canvas.SetPixel(p.X, p.Y, Ink);
    EXPECT_EQ(canvas.GetPixel(p.X, p.Y), Outside);
  }
  // The writes outside must not have wrapped into a neighbouring row. The '?' is the 0x123456
  // pixel, which is none of the three named colours.
  EXPECT_EQ(Picture(bitmap), Rows({"...", ".?."}));
}

TEST(TCanvasPixels, SystemColoursResolveWhenUsed) {
  TBitmap bitmap = PaperBitmap(3, 1);
  TCanvas canvas(bitmap);
  // A system colour is turned into a real one on its way into the bitmap, so reading it back gives
  // the plain value and not the symbolic one.
  canvas.SetPixel(0, 0, clBtnFace);
  canvas.SetPixel(1, 0, SystemColor(25));
  canvas.SetPixel(2, 0, static_cast<TColor>(0x8000000Fu));  // only the low byte counts
  EXPECT_EQ(canvas.GetPixel(0, 0), 0xF0F0F0);
  EXPECT_EQ(canvas.GetPixel(1, 0), 0);
  EXPECT_EQ(canvas.GetPixel(2, 0), 0xF0F0F0);
}

TEST(TCanvasPixels, SystemColourTable) {
  struct Case {
    int index;
    TColor value;
  };
  // A result of 0 does not mark a bad index: 25 gives black just as 31, 200 and -1 do. A caller
  // cannot tell the two apart.
  const Case cases[] = {{0, 0xC8C8C8}, {5, 0xFFFFFF}, {13, 0xFF9933}, {15, 0xF0F0F0}, {16, 0xA0A0A0},
                        {24, 0xE1FFFF}, {25, 0}, {30, 0xF0F0F0}, {31, 0}, {200, 0}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(SystemColorValue(c.index), c.value);
  }
}

TEST(TCanvasPixels, ControlCanvasDrawsFromItsOriginInsideItsClip) {
  TBitmap bitmap = PaperBitmap(8, 6);
  TCanvas canvas(bitmap, {2, 1}, {2, 1, 6, 4});
  canvas.Pen.Color = Ink;
  canvas.Brush.Color = Fill;
  // Moved by the origin this is (1, 0, 5, 6) on the bitmap. Its left, top and bottom edges fall
  // outside the clip, so only the right edge at column 4 and the fill in columns 2 and 3 can be
  // seen.
  canvas.Rectangle(-1, -1, 3, 5);
  // Lands on bitmap pixel (5, 1), the last column inside the clip, whereas the next call lands on
  // column 6.
  canvas.SetPixel(3, 0, Ink);
  canvas.SetPixel(4, 0, Ink);  // right of the clip
  // The clip is reported in the canvas's coordinates: (2, 1, 6, 4) less the origin (2, 1).
  EXPECT_EQ(canvas.ClipRect(), (TRect{0, 0, 4, 3}));
  EXPECT_EQ(canvas.GetPixel(0, 0), Fill);
  // This position does exist on the bitmap, at (1, 1), but reading obeys the clip just as painting
  // does.
  EXPECT_EQ(canvas.GetPixel(-1, 0), Outside);
  EXPECT_EQ(canvas.GetPixel(0, 3), Outside);
  EXPECT_EQ(Picture(bitmap), Rows({"........",  //
                                   "..oo##..",  //
                                   "..oo#...",  //
                                   "..oo#...",  //
                                   "........",  //
                                   "........"}));
}

TEST(TCanvasPixels, RemovingTheClipRegionReachesTheWholeTarget) {
  TBitmap bitmap = PaperBitmap(6, 4);
  TCanvas canvas(bitmap, {2, 1}, {2, 1, 4, 3});
  canvas.Brush.Color = Fill;
  canvas.RemoveClipRegion();
  // Removing the clip keeps the origin, so the 6 x 4 target is now seen from (2, 1) and begins at
  // negative coordinates: 0 - 2, 0 - 1, 6 - 2, 4 - 1.
  EXPECT_EQ(canvas.ClipRect(), (TRect{-2, -1, 4, 3}));
  canvas.FillRect({-2, -1, 1, 0});
  canvas.SetPixel(3, 2, Ink);
  EXPECT_EQ(canvas.GetPixel(3, 2), Ink);
  EXPECT_EQ(canvas.GetPixel(4, 0), Outside);  // still not beyond the target
  EXPECT_EQ(Picture(bitmap), Rows({"ooo...", "......", "......", ".....#"}));
}

// Pictures hold premultiplied pixels, 0xAARRGGBB, as the PNG loader makes them.
TEST(TCanvasPixels, PicturesBlendOverThePaperByTheirAlpha) {
  struct Case {
    const char* name;
    std::uint32_t pixel;
    TColor shown;
  };
  // The colour part of a pixel is already multiplied by its alpha, so it is added as it stands and
  // only the paper is scaled. For half blue, blue is 128 + 127 = 255 while red and green get just
  // the paper's 127, or 0x7F. The expected values are TColors, with blue in the high byte.
  const Case cases[] = {
      {"opaque", 0xFF0000FFu, 0xFF0000},
      {"transparent", 0x00000000u, Paper},
      {"half blue", 0x80000080u, 0xFF7F7F},       // 0x80 of its own plus 127/255 of the white
      {"a trace of black", 0x01000000u, 0xFEFEFE},  // 254/255 of the white, rounded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap bitmap = PaperBitmap(1, 1);
    TCanvas canvas(bitmap);
    canvas.Draw(0, 0, TBitmap(1, 1, c.pixel));
    EXPECT_EQ(canvas.GetPixel(0, 0), c.shown);
  }
}

TEST(TCanvasPixels, PicturesDrawFromTheOriginInsideTheClip) {
  TBitmap bitmap = PaperBitmap(5, 4);
  TCanvas canvas(bitmap, {1, 1}, {1, 1, 4, 3});
  // The 4 x 4 picture would cover columns 0 to 3 and rows 1 to 4 of the bitmap. The clip leaves
  // columns 1 to 3 and rows 1 and 2, so it is cut on the left and at the bottom.
  canvas.Draw(-1, 0, TBitmap(4, 4, ColorToPixel(Ink)));
  EXPECT_EQ(Picture(bitmap), Rows({".....", ".###.", ".###.", "....."}));
}

// ---- Text ----

class TCanvasText : public testing::Test {
protected:
  // Runs once before the first test of the suite, because measuring or drawing text needs the GUI.
  // InkOf depends on it too, although it makes a canvas of its own.
  static void SetUpTestSuite() { EnsureHeadlessGui(); }

  // Must be declared before Canvas: members are built in this order, and Canvas is built on the
  // bitmap.
  TBitmap Bitmap = PaperBitmap(120, 40);
  TCanvas Canvas{Bitmap};

  void SetUp() override {
    Canvas.Font.Color = Ink;
    Canvas.Brush.Style = bsClear;
  }

  // Returns the size DrawText works out, checking on the way that its return value agrees with the
  // rectangle and that the top left corner did not move. The corner is not at zero so that a
  // rectangle reset to the origin would show. The width matters only to wrapping. EXPECT is used
  // because ASSERT cannot appear in a function that returns a value.
  TSize Measure(std::string_view text, unsigned flags, int width = 0) {
    TRect rect{5, 7, 5 + width, 7};
    const int height = Canvas.DrawText(text, rect, flags | DT_CALCRECT);
    EXPECT_EQ(height, rect.Height());
    EXPECT_EQ(rect.Left, 5);
    EXPECT_EQ(rect.Top, 7);
    return {rect.Width(), rect.Height()};
  }
};

// Menus are laid out from this height: an 11-pixel Tahoma line is 13 pixels high, bold or not.
TEST_F(TCanvasText, TahomaLinesHaveTheDesktopHeight) {
  // Starts from the default font, since the height of 13 belongs to that one. The colour set by
  // SetUp is lost, which measuring does not notice.
  Canvas.Font = TFont{};
  EXPECT_EQ(Canvas.TextHeight("Ag"), 13);
  Canvas.Font.Bold = true;
  EXPECT_EQ(Canvas.TextHeight("Ag"), 13);
  EXPECT_EQ(Canvas.TextExtent("Exit"), (TSize{Canvas.TextWidth("Exit"), 13}));
}

TEST_F(TCanvasText, WidthsAddUpOverUtf8Characters) {
  const int whole = Canvas.TextWidth("Time’s up!");
  EXPECT_EQ(whole, Canvas.TextWidth("Time") + Canvas.TextWidth("’") + Canvas.TextWidth("s up!"));
  EXPECT_GT(Canvas.TextWidth("’"), 0);
  // The apostrophe is three bytes in UTF-8. An upper limit on its width guards against the bytes
  // being measured as separate characters.
  EXPECT_LT(Canvas.TextWidth("’"), Canvas.TextWidth("MM"));
  EXPECT_EQ(Canvas.TextWidth(""), 0);
}

TEST_F(TCanvasText, TextOutMovesThePenPastTheText) {
  Canvas.MoveTo(1, 1);
  Canvas.TextOut(10, 4, "Blinkshot");
  // The pen ends at the top of the text, not on its baseline, and one text width to the right, so
  // another TextOut at PenPos continues the line.
  EXPECT_EQ(Canvas.PenPos(), (TPoint{10 + Canvas.TextWidth("Blinkshot"), 4}));
  EXPECT_FALSE(InkedPixels(Bitmap).empty());
}

TEST_F(TCanvasText, SolidBrushFillsTheTextBoxAndClearLeavesIt) {
  const int width = Canvas.TextWidth("Hi");
  // Measured on the fixture's canvas but used for the new canvases below, which works because both
  // keep the default font.
  const int height = Canvas.TextHeight("Hi");
  for (TBrushStyle style : {bsSolid, bsClear}) {
    SCOPED_TRACE(style == bsSolid ? "solid" : "clear");
    TBitmap bitmap = PaperBitmap(40, 30);
    TCanvas canvas(bitmap);
    canvas.Font.Color = Ink;
    canvas.Brush.Color = Fill;
    canvas.Brush.Style = style;
    canvas.TextOut(3, 2, "Hi");
    const TColor box = style == bsSolid ? Fill : Paper;
    // The box's corners hold no glyph, and nothing outside the box is touched.
    EXPECT_EQ(canvas.GetPixel(3, 2), box);
    EXPECT_EQ(canvas.GetPixel(3 + width - 1, 2), box);
    EXPECT_EQ(canvas.GetPixel(3, 2 + height - 1), box);
    // Takes in the brush's box as well as the glyphs, so a box painted too large fails here just
    // like a stray glyph pixel.
    for (const auto& [x, y] : InkedPixels(bitmap)) {
      EXPECT_TRUE(x >= 3 && x < 3 + width && y >= 2 && y < 2 + height) << x << "," << y;
    }
  }
}

TEST_F(TCanvasText, TextStaysInsideTheClip) {
  TCanvas canvas(Bitmap, {10, 5}, {10, 5, 20, 12});
  canvas.Font.Color = Ink;
  canvas.Brush.Style = bsClear;
  // Starts at bitmap position (7, 3), left of and above the clip, and is long enough to run out on
  // the right, so several sides have to cut it.
  canvas.TextOut(-3, -2, "WWWWWWWW");
  const TPixelSet inked = InkedPixels(Bitmap);
  // Without this check the loop would pass if nothing at all had been drawn.
  EXPECT_FALSE(inked.empty());
  for (const auto& [x, y] : inked) EXPECT_TRUE(x >= 10 && x < 20 && y >= 5 && y < 12) << x << "," << y;
}

TEST_F(TCanvasText, MeasuringAnEmptyTextGivesNothing) {
  TRect rect{0, 0, 0, 0};
  // An empty text has no lines at all, so neither a line height nor a leading is counted.
  EXPECT_EQ(Canvas.DrawText("", rect, DT_CALCRECT | DT_EXTERNALLEADING), 0);
  EXPECT_EQ(rect, (TRect{0, 0, 0, 0}));
}

TEST_F(TCanvasText, MeasuringGivesTheWidestLineAndTheSumOfLineHeights) {
  // Liberation Sans has an external leading where installed; elsewhere the leading is zero and
  // both measurings must still agree with the font's metrics.
  Canvas.Font.Name = "Liberation Sans";
  Canvas.Font.Height = 40;
  const int lineHeight = Canvas.TextHeight("x");
  const int leading = MeasureFont(Canvas.Font).ExternalLeading;
  const int widest = Canvas.TextWidth("a longer line");
  EXPECT_EQ(Measure("short\na longer line\nmid", 0), (TSize{widest, 3 * lineHeight}));
  // The leading is added after each line, the last one included, hence three times for three
  // lines.
  EXPECT_EQ(Measure("short\na longer line\nmid", DT_EXTERNALLEADING), (TSize{widest, 3 * (lineHeight + leading)}));
  // A carriage return with a line feed is one break, not two, and aligning to the right does not
  // change what is measured.
  EXPECT_EQ(Measure("short\r\na longer line", DT_RIGHT), (TSize{widest, 2 * lineHeight}));
  // With DT_SINGLELINE the line feed no longer starts a new line. Only the height is checked, as
  // the width would depend on how the line feed itself is measured.
  EXPECT_EQ(Measure("one\ntwo", DT_SINGLELINE).Height, lineHeight);
}

TEST_F(TCanvasText, AmpersandsAreShownOnceOrNotAtAll) {
  // A doubled ampersand stands for one that is shown, a single one marks the next character and
  // takes no width, and DT_NOPREFIX leaves both as plain text.
  EXPECT_EQ(Measure("a&&b", 0).Width, Canvas.TextWidth("a&b"));
  EXPECT_EQ(Measure("&File", 0).Width, Canvas.TextWidth("File"));
  EXPECT_EQ(Measure("&File", DT_NOPREFIX).Width, Canvas.TextWidth("&File"));
}

TEST_F(TCanvasText, WordBreakWrapsAtSpacesToTheRectangleWidth) {
  const int width = Canvas.TextWidth("one two");
  // The width fits "one two" exactly, so a line that just fills the rectangle must not wrap. The
  // space where the line breaks is not part of the measured width.
  EXPECT_EQ(Measure("one two three", DT_WORDBREAK, width), (TSize{width, 2 * Canvas.TextHeight("x")}));
  // Without DT_WORDBREAK the rectangle's width has no effect and the text stays on one line.
  EXPECT_EQ(Measure("one two three", 0, width).Height, Canvas.TextHeight("x"));
  // A word wider than the rectangle keeps a line of its own.
  EXPECT_EQ(Measure("unbreakable a", DT_WORDBREAK, 5), (TSize{Canvas.TextWidth("unbreakable"), 2 * Canvas.TextHeight("x")}));
}

// Layouts are kept between paints: the same text is laid out anew for another width or font.
TEST_F(TCanvasText, AWrappedTextIsLaidOutAgainForAnotherWidthOrFont) {
  const std::string text = "one two three";
  const int narrow = Canvas.TextWidth("one two");
  const int line = Canvas.TextHeight("x");
  EXPECT_EQ(Measure(text, DT_WORDBREAK, narrow).Height, 2 * line);
  EXPECT_EQ(Measure(text, DT_WORDBREAK, 1000).Height, line);
  // Going back to the first width must give two lines again, not the single line just laid out for
  // 1000.
  EXPECT_EQ(Measure(text, DT_WORDBREAK, narrow).Height, 2 * line);
  Canvas.Font.Height *= 2;
  // The width is still the one measured with the smaller font, so at double the height "one two"
  // no longer fits. Each word gets its own line, and "three" is the widest.
  EXPECT_EQ(Measure(text, DT_WORDBREAK, narrow), (TSize{Canvas.TextWidth("three"), 3 * Canvas.TextHeight("x")}));
}

// The ink of a text drawn with the given flags, moved back by (dx, dy).
TPixelSet InkOf(std::string_view text, TRect rect, unsigned flags, int dx = 0, int dy = 0) {
  // Has the size of the fixture's bitmap, but is new for each call, so drawings do not add up. The
  // canvas has the default font: widths taken from the fixture fit only while that font is
  // unchanged there.
  TBitmap bitmap = PaperBitmap(120, 40);
  TCanvas canvas(bitmap);
  canvas.Font.Color = Ink;
  canvas.Brush.Style = bsClear;
  canvas.DrawText(text, rect, flags);
  TPixelSet moved;
  for (const auto& [x, y] : InkedPixels(bitmap)) moved.insert({x - dx, y - dy});
  return moved;
}

TEST_F(TCanvasText, DrawTextPlacesTheTextInItsRectangle) {
  const TRect rect{10, 4, 100, 36};
  const int width = Canvas.TextWidth("Blinkshot v1.0");
  const int height = Canvas.TextHeight("x");
  // The reference the other placements are moved back onto. It is drawn with DT_EXTERNALLEADING
  // and they are not, so it also shows that the leading does not shift the first line.
  const TPixelSet topLeft = InkOf("Blinkshot v1.0", rect, DT_EXTERNALLEADING);
  ASSERT_FALSE(topLeft.empty());
  EXPECT_EQ(InkOf("Blinkshot v1.0", rect, DT_RIGHT, rect.Width() - width), topLeft);
  EXPECT_EQ(InkOf("Blinkshot v1.0", rect, DT_CENTER, (rect.Width() - width) / 2), topLeft);
  EXPECT_EQ(InkOf("Blinkshot v1.0", rect, DT_SINGLELINE | DT_VCENTER, 0, (rect.Height() - height) / 2), topLeft);
  EXPECT_EQ(InkOf("Blinkshot v1.0", rect, DT_SINGLELINE | DT_BOTTOM, 0, rect.Height() - height), topLeft);
}

TEST_F(TCanvasText, SecondLineStartsOneLineHeightLower) {
  const TRect rect{10, 2, 100, 38};
  const TPixelSet both = InkOf("Exit\nExit", rect, 0);
  const TPixelSet first = InkOf("Exit", rect, 0);
  TPixelSet expected = first;
  // InkOf subtracts the shift, so the negative height moves the ink down by one line.
  for (const auto& [x, y] : InkOf("Exit", rect, 0, 0, -Canvas.TextHeight("x"))) expected.insert({x, y});
  EXPECT_EQ(both, expected);
}

TEST_F(TCanvasText, PrefixUnderlinesItsCharacterOneBelowTheBaseline) {
  const TRect rect{10, 4, 100, 36};
  const TPixelSet plain = InkOf("File", rect, 0);
  const TPixelSet marked = InkOf("&File", rect, 0);
  TPixelSet underline;
  // Leaves just what the prefix added. The algorithm needs sorted input, which the sets provide.
  std::set_difference(marked.begin(), marked.end(), plain.begin(), plain.end(),
                      std::inserter(underline, underline.begin()));
  const int row = rect.Top + MeasureFont(Canvas.Font).Ascent + 1;
  TPixelSet expected;
  // The line spans the full advance of the "F", not only its inked part, and stops before the next
  // character begins.
  for (int x = rect.Left; x < rect.Left + Canvas.TextWidth("F"); ++x) expected.insert({x, row});
  EXPECT_EQ(underline, expected);
  // No plain ink may be missing, which shows that the prefix neither moves nor alters the letters.
  EXPECT_TRUE(std::includes(marked.begin(), marked.end(), plain.begin(), plain.end()));
}

TEST_F(TCanvasText, DrawTextClipsToItsRectangleUnlessAskedNotTo) {
  // Only 20 x 6 pixels, too small for the text in both directions, so drawing without the clip has
  // to leave ink outside.
  const TRect rect{10, 4, 30, 10};
  const TPixelSet clipped = InkOf("WWWWWWWW", rect, 0);
  ASSERT_FALSE(clipped.empty());
  for (const auto& [x, y] : clipped) EXPECT_TRUE(rect.Contains({x, y})) << x << "," << y;
  const TPixelSet unclipped = InkOf("WWWWWWWW", rect, DT_NOCLIP);
  EXPECT_TRUE(std::any_of(unclipped.begin(), unclipped.end(), [&](const auto& p) { return !rect.Contains({p.first, p.second}); }));
}

}  // namespace
