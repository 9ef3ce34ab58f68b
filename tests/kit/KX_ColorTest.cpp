// The theme palette and the kit's colour functions: mixing, gradients and the form theme.
#include "kit/KX_Color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/SystemColors.h"
#include "platform/TApplication.h"
#include "platform/TBitmap.h"
#include "platform/TCanvas.h"
#include "platform/TForm.h"
#include "platform/controls/TLabel.h"
#include "platform/test/TTestHost.h"

namespace {

// ---- ResolveColor and BlendColors ----

TEST(ResolveColor, KeepsPlainColoursAndLooksUpSystemColoursByLowByte) {
  // A TColor with its top bit set is negative and stands for a system colour, with the low byte as
  // the index into the table. So 0x80FFFF10 looks up entry 0x10 = 16 and the FFFF above it plays
  // no part, while index 255 gives 0, which is black.
  struct Case {
    TColor color;
    TColor expected;
  };
  const Case cases[] = {
      {0x00000000, 0x00000000},
      {0x00EFE8E4, 0x00EFE8E4},
      {0x1FFFFFFF, 0x1FFFFFFF},  // 0 or more is never looked up
      {static_cast<TColor>(0xFF00000F), SystemColorValue(15)},
      {static_cast<TColor>(0x8000000F), SystemColorValue(15)},  // only the low byte counts
      {static_cast<TColor>(0x80FFFF10), SystemColorValue(16)},
      {static_cast<TColor>(0xFF0000FF), 0},  // an index the table lacks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<std::uint32_t>(c.color));
    EXPECT_EQ(ResolveColor(c.color), c.expected);
  }
}

// The expected values follow (a * (255 - w) + b * (w + 1)) / 256 for each channel, rounded down.
// In the second case the low byte becomes 255 * 127 / 256 = 126 = 0x7E and the third byte 255 *
// 129 / 256 = 128 = 0x80. The two factors add up to 256, so even weight 0 leaves the second colour
// a share.
TEST(BlendColors, MixesEachChannelInIntegerSteps) {
  struct Case {
    TColor a, b;
    std::uint8_t weight;
    TColor expected;
  };
  const Case cases[] = {
      {0x00FFFFFF, 0x00000000, 0, 0x00FEFEFE},  // weight 0 still takes 1/256 of ColorB
      {0x000000FF, 0x00FF0000, 128, 0x0080007E},
      {0x00EFE8E4, 0x00DEC5B8, 0, 0x00EEE7E3},
      {0x00000000, 0x00FFFFFF, 100, 0x00646464},
  };
  for (const Case& c : cases) {
    // The weight is widened to int because a stream prints a std::uint8_t as a character.
    SCOPED_TRACE(testing::Message() << std::hex << c.a << " and " << c.b << " at " << std::dec << int{c.weight});
    EXPECT_EQ(BlendColors(c.a, c.b, c.weight), c.expected);
  }
}

TEST(BlendColors, WeightFullGivesColorBWhateverColorA) {
  // At weight 255 the first colour's factor is 0 and the second's is 256, so no rounding is left.
  // The list holds two system colours, which is why the expected value is the resolved second
  // colour and not the raw argument.
  const TColor colors[] = {0x00000000, 0x00FFFFFF, 0x00123456, 0x00EFE8E4, clBtnFace, clGrayText};
  for (TColor a : colors) {
    for (TColor b : colors) {
      SCOPED_TRACE(testing::Message() << std::hex << static_cast<std::uint32_t>(a) << " and "
                                      << static_cast<std::uint32_t>(b));
      EXPECT_EQ(BlendColors(a, b, 255), ResolveColor(b));
    }
  }
}

TEST(BlendColors, ResolvesSystemColoursBeforeMixing) {
  const TColor systemColors[] = {clBtnFace, clBtnShadow, clGrayText, static_cast<TColor>(0x8000000F), clHighlight};
  // Both ends of the range, their neighbours and the two middle values. Mixing the raw argument
  // would take the bytes of a table index for colour channels, and these weights would show that
  // on either side of the blend.
  const std::uint8_t weights[] = {0, 1, 127, 128, 254, 255};
  for (TColor system : systemColors) {
    for (std::uint8_t weight : weights) {
      SCOPED_TRACE(testing::Message() << std::hex << static_cast<std::uint32_t>(system) << " at " << std::dec
                                      << int{weight});
      const TColor mixed = BlendColors(system, 0x00102030, weight);
      EXPECT_EQ(mixed, BlendColors(ResolveColor(system), 0x00102030, weight));
      EXPECT_EQ(BlendColors(0x00102030, system, weight), BlendColors(0x00102030, ResolveColor(system), weight));
      // A blend must come out as a plain colour. With the top bit set, a later ResolveColor would
      // take it for a system colour and look up its low byte.
      EXPECT_GE(mixed, 0);
      EXPECT_EQ(mixed & 0xFF000000, 0);
    }
  }
}

// ---- The palette ----

// Every test that writes the palette puts the built-in values back, so each test starts from them.
class Palette : public testing::Test {
protected:
  // The palette is a set of globals shared by the whole test program, so a value left behind would
  // reach later tests. WriteBuiltInPalette leaves ShowCheckedIcon as it is, so that entry is put
  // back by hand.
  void TearDown() override {
    WriteBuiltInPalette();
    ShowCheckedIcon = BuiltInPalette.ShowCheckedIcon;
  }
};

// One palette entry as 64-bit integers, wide enough to hold sizes, colours, switches and the enum
// value alike, so one loop can compare them all.
struct TEntry {
  const char* name;
  std::int64_t value;
  std::int64_t builtIn;
};

// Copies the values as they are at the call, so a test has to call it again after changing the
// palette. The expected numbers are written out here and not read from BuiltInPalette, so a change
// to that table shows up as a failure.
std::vector<TEntry> PaletteEntries() {
  return {
      {"MenuMarginX", MenuMarginX, 4},
      {"MenuMarginY", MenuMarginY, 2},
      {"SeparatorLeading", SeparatorLeading, 6},
      {"GutterWidth", GutterWidth, 26},
      {"SeparatorBackgroundColor", SeparatorBackgroundColor, 0x00EEE7DD},
      {"LineColor", LineColor, 0x00C5C5C5},
      {"SelectionBorderColor", SelectionBorderColor, 0x00C5C5C5},
      {"GutterColor", GutterColor, 0x00EEEEE9},
      {"ItemBackgroundColor", ItemBackgroundColor, 0x00FAFAFA},
      {"ItemSelectedColor", ItemSelectedColor, 0x00E6D5CB},
      {"FontColor", FontColor, 0x006E1500},
      {"FontSelectedColor", FontSelectedColor, 0x006E1500},
      {"FontDisabledColor", FontDisabledColor, 0x00D8C5B5},
      {"GradientStart1", GradientStart1, 0x00EFE8E4},
      {"GradientEnd1", GradientEnd1, 0x00DEC5B8},
      {"GradientStart2", GradientStart2, 0x00D8BAAB},
      {"GradientEnd2", GradientEnd2, 0x00EFE8E4},
      {"GradientStart3", GradientStart3, 0x00FAFAFA},
      {"GradientEnd3", GradientEnd3, 0x00E5E0E5},
      {"GradientStart4", GradientStart4, 0x00E5E0E5},
      {"GradientEnd4", GradientEnd4, 0x00FAFAFA},
      {"GradientStart5", GradientStart5, 0x00DEC5B8},
      {"GradientEnd5", GradientEnd5, 0x00EFE8E4},
      {"GradientStart6", GradientStart6, 0x00EFE8E4},
      {"GradientEnd6", GradientEnd6, 0x00EFE4DE},
      {"BarColor", BarColor, 0x00EFE8E4},
      {"FormColor", FormColor, 0x00EFE8E4},
      {"NoVisualStyle", NoVisualStyle, false},
      {"AlwaysHasGutter", AlwaysHasGutter, true},
      {"CheckedImageIndex", CheckedImageIndex, -1},
      {"NoDisabledIcon", NoDisabledIcon, false},
      {"ShowCheckedIcon", ShowCheckedIcon, false},
      {"DoubleGradient", DoubleGradient, kxApplyHover},
  };
}

// A value different from every built-in one, for each entry.
void ScribbleOverPalette() {
  // The built-in sizes and indices are 4, 2, 6, 26 and -1, so 77 differs from each. No built-in
  // colour equals 0x00010203 either. Each switch has just two values and is turned to the opposite
  // one.
  for (std::int32_t* entry : {&MenuMarginX, &MenuMarginY, &SeparatorLeading, &GutterWidth, &CheckedImageIndex})
    *entry = 77;
  for (TColor* entry :
       {&SeparatorBackgroundColor, &LineColor, &SelectionBorderColor, &GutterColor, &ItemBackgroundColor,
        &ItemSelectedColor, &FontColor, &FontSelectedColor, &FontDisabledColor, &GradientStart1, &GradientEnd1,
        &GradientStart2, &GradientEnd2, &GradientStart3, &GradientEnd3, &GradientStart4, &GradientEnd4, &GradientStart5,
        &GradientEnd5, &GradientStart6, &GradientEnd6, &BarColor, &FormColor})
    *entry = 0x00010203;
  NoVisualStyle = true;
  AlwaysHasGutter = false;
  NoDisabledIcon = true;
  ShowCheckedIcon = true;
  DoubleGradient = kxApplyAlways;
}

// Nothing is set up here: the test reads the globals as it finds them, so it also depends on
// earlier tests in the same process having put them back.
TEST_F(Palette, StartsWithTheBuiltInValues) {
  for (const TEntry& entry : PaletteEntries()) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(entry.value, entry.builtIn);
  }
}

TEST_F(Palette, WriteBuiltInPaletteRestoresEveryEntryButShowCheckedIcon) {
  ScribbleOverPalette();
  for (const TEntry& entry : PaletteEntries()) {
    SCOPED_TRACE(entry.name);
    // Proves that the scribbling reached each entry. An entry still at its built-in value would
    // pass the check after the restore without having been restored, so a new palette entry
    // belongs in ScribbleOverPalette as well.
    ASSERT_NE(entry.value, entry.builtIn);
  }
  WriteBuiltInPalette();
  for (const TEntry& entry : PaletteEntries()) {
    SCOPED_TRACE(entry.name);
    // The string_view makes this a comparison of the characters; two plain char pointers would be
    // compared by address.
    if (std::string_view(entry.name) == "ShowCheckedIcon") {
      EXPECT_TRUE(entry.value);  // no theme component property sets it, so nothing writes it back
    } else {
      EXPECT_EQ(entry.value, entry.builtIn);
    }
  }
}

// ---- GradientFill ----

constexpr TColor Untouched = 0x00336699;
// Like Untouched, not a grey. The fixture's black to white gradients draw in greys, so neither
// colour can be mistaken for a drawn one.
constexpr TColor PenBefore = 0x00010203;

// Black to white: every channel of a line equals its blend weight, so the weights read back
// straight from the pixels.
class GradientFilling : public testing::Test {
protected:
  // The canvas draws on this bitmap, so the bitmap has to be declared first: members are built in
  // the order of their declaration.
  TBitmap Bitmap{40, 40, ColorToPixel(Untouched)};
  TCanvas Canvas{Bitmap};

  // Gives the pen a known colour and place, so that a test can tell whether a call moved or
  // recoloured it.
  void SetUp() override {
    Canvas.Pen.Color = PenBefore;
    Canvas.MoveTo(1, 2);
  }

  // The weights of the lines from the first on, read from the pixel at distance i along the
  // gradient and checked to be the same all along each line.
  static constexpr int Weights25[] = {0,   10,  20,  30,  40,  51,  61,  71,  81,  92,  102, 112, 122,
                                      133, 143, 153, 163, 174, 184, 194, 204, 215, 225, 235, 245};

  bool IsUntouched() const {
    return std::all_of(Bitmap.Pixels.begin(), Bitmap.Pixels.end(),
                       [](std::uint32_t pixel) { return pixel == ColorToPixel(Untouched); });
  }
};

TEST_F(GradientFilling, VerticalRowsTakeTheWeightsTopToBottomAndLeaveOutTheEndColumn) {
  GradientFill(Canvas, 3, 5, 6, 25, 0x00000000, 0x00FFFFFF, TGradientDirection::Vertical);
  for (int y = 0; y < Bitmap.Height; ++y) {
    for (int x = 0; x < Bitmap.Width; ++x) {
      const bool inside = x >= 3 && x < 9 && y >= 5 && y < 30;
      // Multiplying by 0x00010101 copies the weight into all three channels: 10 becomes
      // 0x000A0A0A.
      const TColor expected = inside ? Weights25[y - 5] * 0x00010101 : Untouched;
      ASSERT_EQ(Canvas.GetPixel(x, y), expected) << "at (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(Canvas.Pen.Color, 245 * 0x00010101);
  // Each row is drawn from x = 3 to x = 9 without its end pixel, so the pen stops one column right
  // of the filled area, on the last row, 5 + 24 = 29.
  EXPECT_EQ(Canvas.PenPos(), (TPoint{9, 29}));
}

TEST_F(GradientFilling, HorizontalColumnsTakeTheWeightsLeftToRightAndLeaveOutTheEndRow) {
  GradientFill(Canvas, 5, 3, 25, 6, 0x00000000, 0x00FFFFFF, TGradientDirection::Horizontal);
  for (int y = 0; y < Bitmap.Height; ++y) {
    for (int x = 0; x < Bitmap.Width; ++x) {
      const bool inside = x >= 5 && x < 30 && y >= 3 && y < 9;
      const TColor expected = inside ? Weights25[x - 5] * 0x00010101 : Untouched;
      ASSERT_EQ(Canvas.GetPixel(x, y), expected) << "at (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(Canvas.Pen.Color, 245 * 0x00010101);
  // The vertical case with the axes swapped: the last column is 5 + 24 = 29, and the pen rests on
  // row 9, just below the filled area.
  EXPECT_EQ(Canvas.PenPos(), (TPoint{29, 9}));
}

// Only from 256 lines on does the last line reach the end colour, and even the first line takes
// 1/256 of it.
TEST_F(GradientFilling, ReachesTheEndColourOnlyWithEnoughLines) {
  struct Case {
    int height;
    TColor lastLine;
  };
  // The last weight is (n - 1) * 256 / n, rounded down: 245 for 25 lines, 254 for 255, and 255 for
  // both 256 and 300. With 25 lines the last one is 255 * 10 / 256 = 9 in each channel.
  const Case cases[] = {{25, BlendColors(0x00FFFFFF, 0x00000000, 245)},
                        {255, BlendColors(0x00FFFFFF, 0x00000000, 254)},
                        {256, 0x00000000},
                        {300, 0x00000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    TBitmap tall(1, c.height, ColorToPixel(Untouched));
    TCanvas canvas(tall);
    GradientFill(canvas, 0, 0, 1, c.height, 0x00FFFFFF, 0x00000000, TGradientDirection::Vertical);
    EXPECT_EQ(canvas.GetPixel(0, 0), 0x00FEFEFE);
    EXPECT_EQ(canvas.GetPixel(0, c.height - 1), c.lastLine);
  }
}

TEST_F(GradientFilling, NoExtentInTheGradientsDirectionDrawsNothingAndLeavesThePen) {
  struct Case {
    int width, height;
    TGradientDirection direction;
  };
  constexpr TGradientDirection Vertical = TGradientDirection::Vertical;
  constexpr TGradientDirection Horizontal = TGradientDirection::Horizontal;
  // Zero and negative extents along the gradient, each with a usable size across it. The weight
  // divides by the number of lines, so an extent of 0 has to be turned away before that.
  const Case cases[] = {{6, 0, Vertical}, {6, -3, Vertical}, {0, 6, Horizontal}, {-3, 6, Horizontal}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " by " << c.height
                                    << (c.direction == Vertical ? " vertical" : " horizontal"));
    // All cases share one bitmap and one pen, so a case that drew would also fail the ones after
    // it.
    GradientFill(Canvas, 3, 5, c.width, c.height, 0x00000000, 0x00FFFFFF, c.direction);
    EXPECT_TRUE(IsUntouched());
    EXPECT_EQ(Canvas.Pen.Color, PenBefore);
    EXPECT_EQ(Canvas.PenPos(), (TPoint{1, 2}));
  }
}

// ---- ApplyFormTheme ----

class FormTheming : public testing::Test {
protected:
  // The order of these members matters: the application is built on the host, the form by the
  // application and the labels by the form.
  TTestHost Host;
  TApplication App{Host};
  TForm& Form = App.CreateComponent<TForm>();
  TLabel& FollowingLabel = Form.CreateComponent<TLabel>();
  TLabel& OwnFontLabel = Form.CreateComponent<TLabel>();

  // The form is shown before the theme is applied, as there would be no frames to count otherwise.
  // OwnFontLabel gets a font of its own, while FollowingLabel is left to take the form's. Height
  // and Bold are set so that the test can see them survive the theme.
  void SetUp() override {
    Form.SetClientSize(20, 10);
    Form.Show();
    TFont own;
    own.Name = "Segoe UI";
    OwnFontLabel.SetFont(own);
    TFont formFont = Form.Font();
    formFont.Height = 13;
    formFont.Bold = true;
    Form.SetFont(formFont);
  }
  void TearDown() override { WriteBuiltInPalette(); }
};

TEST_F(FormTheming, PaintsThePaletteBackgroundAndFontAtOnce) {
  // Neither value is a built-in one, so a match can come only from reading the palette at the
  // call.
  FormColor = 0x00123456;
  FontColor = 0x00654321;
  const int framesBefore = Host.FrameCount(Form);

  ApplyFormTheme(Form);

  EXPECT_EQ(Form.Color(), 0x00123456);
  EXPECT_EQ(Form.Font().Name, "Tahoma");
  EXPECT_EQ(Form.Font().Color, 0x00654321);
  EXPECT_EQ(Form.Font().Height, 13);  // the rest of the font is kept
  EXPECT_TRUE(Form.Font().Bold);
  EXPECT_TRUE(Form.DoubleBuffered);
  // Repainted and presented inside the call, not at some later idle moment.
  EXPECT_GT(Host.FrameCount(Form), framesBefore);
  // The last pixel of the 20 by 10 client area, so the new background has to reach the far corner.
  EXPECT_EQ(Host.ScreenPixel(Form, 19, 9), 0x00123456);
  EXPECT_EQ(FollowingLabel.Font(), Form.Font());
  EXPECT_EQ(OwnFontLabel.Font().Name, "Segoe UI");
}

}  // namespace
