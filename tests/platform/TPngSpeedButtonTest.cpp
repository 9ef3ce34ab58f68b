// The flat picture button: its picture centred over the form, in full colour even when the
// button is disabled, and a disabled button that takes no click but still shows its hint.
#include <gtest/gtest.h>

#include "platform/TCanvas.h"
#include "platform/TPlatformError.h"
#include "platform/controls/TPngSpeedButton.h"
#include "platform/services/PngFiles.h"
#include "tests/support/ScreenGrab.h"
#include "tests/support/TestApp.h"

namespace {

constexpr TColor Background = 0x00D0E0F0;

class PngSpeedButtonTest : public ::testing::Test {
protected:
  TTestApp Test;
  TForm& Form = Test.MakeForm(120, 60);

  PngSpeedButtonTest() { Form.SetColor(Background); }

  TPngSpeedButton& Add(TRect bounds, const char* picture) {
    auto& button = Form.CreateComponent<TPngSpeedButton>();
    button.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    button.LoadPng(picture);
    Test.Host.ProcessPendingPaints();
    return button;
  }
};

TEST_F(PngSpeedButtonTest, ThePictureIsCentredInFullColourWhetherEnabledOrNot) {
  struct Case {
    const char* picture;
    TSize button;
    TPoint at;  // where the picture's top left lands in the button
  };
  const Case cases[] = {
      {"fish.png", {49, 25}, {0, 1}},  // one column too wide: the last one is cut
      {"tick.png", {20, 21}, {2, 2}},  // an odd pixel to spare goes below and to the right
      {"globe.png", {16, 16}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    TPngSpeedButton& button = Add(Bounds(10, 10, c.button.Width, c.button.Height), c.picture);
    TBitmap expected(c.button.Width, c.button.Height, ColorToPixel(Background));
    TCanvas(expected).Draw(c.at.X, c.at.Y, LoadPngAsset(c.picture));
    EXPECT_TRUE(ScreenShows(Test.Host, Form, button.BoundsRect(), expected));

    button.SetEnabled(false);
    Test.Host.ProcessPendingPaints();
    EXPECT_TRUE(ScreenShows(Test.Host, Form, button.BoundsRect(), expected)) << "disabled";
    button.Hide();
  }
}

TEST_F(PngSpeedButtonTest, ADisabledButtonTakesNoClickButShowsItsHint) {
  TPngSpeedButton& button = Add(Bounds(20, 10, 49, 25), "fish.png");
  int clicks = 0;
  button.OnClick = [&](TObject*) { ++clicks; };
  button.Hint = "This is REALLY important!";
  button.ShowHint = true;
  Test.Host.ClickControl(button);
  EXPECT_EQ(clicks, 1);

  button.SetEnabled(false);
  Test.Host.Advance(1000);  // no double click
  Test.Host.ClickControl(button);
  EXPECT_EQ(clicks, 1);
  Test.Host.RestPointer(Form, 40, 20);
  EXPECT_EQ(Test.Host.ToolTip.Text, "This is REALLY important!");
}

TEST_F(PngSpeedButtonTest, AMissingPictureIsAnError) {
  auto& button = Form.CreateComponent<TPngSpeedButton>();
  EXPECT_THROW(button.LoadPng("no-such-picture.png"), TPlatformError);
}

}  // namespace
