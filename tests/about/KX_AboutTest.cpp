// The about window played on the test host from the program's own start-up: its settings, what
// it reads, its background and band under every palette, opening and closing it over the main
// window, the picture's tooltip and the web site.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "about/KX_About.h"
#include "game/Unit1.h"
#include "generated/BuildSettings.h"
#include "kit/KX_Button.h"
#include "kit/KX_Color.h"
#include "platform/TCanvas.h"
#include "platform/controls/TImageList.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TPngSpeedButton.h"
#include "platform/services/PngFiles.h"
#include "tests/support/ScreenGrab.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"
#include "tools/GameDriver.h"

namespace {

constexpr int BandTop = 72;  // the band's 40 rows end at the window's bottom edge, 112

class AboutWindowTest : public ::testing::Test {
protected:
  TTempFolder Folder;
  TTestApp Test;
  TTestHost& Host = Test.Host;

  AboutWindowTest() {
    setenv("XDG_DATA_HOME", Folder.Path().c_str(), 1);
    StartBlinkshot(Test.App);
  }

  // "About" on the title screen; inside runs while the window is shown modally, and the window
  // is closed with "Close" afterwards if inside left it open.
  void OpenAbout(const std::function<void(TForm& about)>& inside) {
    Host.ModalDriver = [&](TForm& about) {
      ASSERT_EQ(&about, FormAbout);
      inside(about);
      if (about.Visible()) Host.ClickControl(*FormAbout->KX_Button2);
    };
    Host.ClickControl(*Form1->KX_Button5);
    Host.ModalDriver = nullptr;
    Host.Advance(600);  // the next click on the same spot must not make a double click
  }

  bool InsideAControl(int x, int y) const {
    for (const TControl* control : FormAbout->Controls())
      if (control->Visible() && control->BoundsRect().Contains({x, y})) return true;
    return false;
  }

  // The whole window against what it should show around its controls: the classic face colour,
  // or the theme's background above the band and the band below it.
  testing::AssertionResult ShowsBackground() const {
    TBitmap band(FormAbout->ClientWidth(), FormAbout->ClientHeight() - BandTop);
    TCanvas canvas(band);
    GradientFill(canvas, 0, 0, band.Width, band.Height, GradientEnd1, GradientStart1, TGradientDirection::Vertical);
    const auto expected = [&](int x, int y) -> TColor {
      if (InsideAControl(x, y)) return Host.ScreenPixel(*FormAbout, x, y);
      if (NoVisualStyle) return ResolveColor(clBtnFace);
      if (y < BandTop) return FormColor;
      return static_cast<TColor>(PixelToColor(band.Row(y - BandTop)[x]));
    };
    return ScreenShows(Host, *FormAbout, {0, 0, FormAbout->ClientWidth(), FormAbout->ClientHeight()}, expected);
  }

  // A label's box as its text alone should look on the theme's background.
  static TBitmap ExpectedText(const TLabel& label) {
    TBitmap picture(label.Width(), label.Height(), ColorToPixel(static_cast<std::uint32_t>(FormColor)));
    TCanvas canvas(picture);
    canvas.Font = label.Font();
    canvas.Brush.Style = bsClear;
    canvas.TextOut(0, 0, label.Caption());
    return picture;
  }

  bool TitleScreenTakesClicks() {
    Host.ClickControl(*Form1->KX_Button3);  // "START!"
    return Form1->KX_Button1->Visible();
  }
};

TEST_F(AboutWindowTest, IsCreatedHiddenWithItsWindowSettingsAndControls) {
  EXPECT_FALSE(FormAbout->Visible());
  EXPECT_FALSE(Host.IsShowing(*FormAbout));
  EXPECT_EQ(Host.WindowCaption(*FormAbout), "About");
  EXPECT_EQ(FormAbout->ClientWidth(), 224);
  EXPECT_EQ(FormAbout->ClientHeight(), 112);
  EXPECT_EQ(FormAbout->BorderStyle(), bsSingle);
  EXPECT_EQ(FormAbout->BorderIcons(), (TBorderIcons{.SystemMenu = true, .Minimize = false, .Maximize = false}));
  EXPECT_TRUE(FormAbout->StayOnTop());
  EXPECT_EQ(Host.WindowIcon(*FormAbout), "about");
  EXPECT_EQ(FormAbout->Font(), (TFont{.Name = "Tahoma", .Height = 11, .Color = FontColor}));
  EXPECT_EQ(FormAbout->Color(), FormColor);
  EXPECT_TRUE(FormAbout->DoubleBuffered);
  EXPECT_EQ(FormAbout->Label3->Caption(), "");  // until the window is first shown

  struct Expected {
    const char* name;
    TRect bounds;  // labels: only the top left is given; they take the size of their text
    bool enabled;
  };
  const Expected controls[] = {
      {"PngSpeedButton1", Bounds(168, 8, 49, 25), false},
      {"Label1", Bounds(8, 8, 0, 0), true},
      {"Label3", Bounds(8, 24, 0, 0), true},
      {"Label2", Bounds(8, 48, 0, 0), true},
      {"KX_Button1", Bounds(8, 80, 113, 25), true},
      {"KX_Button2", Bounds(128, 80, 89, 25), true},
  };
  const std::vector<TControl*>& shown = FormAbout->Controls();
  ASSERT_EQ(shown.size(), std::size(controls));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(controls[i].name);
    EXPECT_EQ(shown[i]->Name, controls[i].name);  // in stacking order
    EXPECT_EQ(shown[i]->Left(), controls[i].bounds.Left);
    EXPECT_EQ(shown[i]->Top(), controls[i].bounds.Top);
    if (!controls[i].bounds.IsEmpty()) {
      EXPECT_EQ(shown[i]->BoundsRect(), controls[i].bounds);
    }
    EXPECT_EQ(shown[i]->Enabled(), controls[i].enabled);
  }

  struct Button {
    TKX_Button* button;
    const char* caption;
    int image;
  };
  for (const Button& b : {Button{FormAbout->KX_Button1, "Visit website", 1}, Button{FormAbout->KX_Button2, "Close", 0}}) {
    SCOPED_TRACE(b.caption);
    EXPECT_EQ(b.button->Caption(), b.caption);
    EXPECT_FALSE(b.button->Flat());
    EXPECT_EQ(b.button->ImageList(), FormAbout->PngImageList2);
    EXPECT_EQ(b.button->ImageIndex(), b.image);
    EXPECT_TRUE(b.button->ParentFont());
  }
  EXPECT_EQ(FormAbout->PngImageList2->Count(), 2);
}

TEST_F(AboutWindowTest, ItsIconAndPicturesAreCompiledIn) {
  for (int size : {16, 24, 32, 48}) {
    SCOPED_TRACE(size);
    const TBitmap icon = LoadPngAsset("about-" + std::to_string(size) + ".png");
    EXPECT_EQ(icon.Width, size);
    EXPECT_EQ(icon.Height, size);
  }
  // The fish is a black outline on nothing: every pixel is black at some opacity, and the
  // last column is empty, so the button, a column narrower, cuts nothing off.
  const TBitmap fish = FormAbout->PngSpeedButton1->Picture();
  ASSERT_EQ(fish.Width, 50);
  ASSERT_EQ(fish.Height, 22);
  int inked = 0;
  for (int y = 0; y < fish.Height; ++y) {
    for (int x = 0; x < fish.Width; ++x) {
      const std::uint32_t pixel = fish.Row(y)[x];
      EXPECT_EQ(pixel & 0x00FFFFFFu, 0u) << x << ", " << y;
      if (pixel >> 24 >= 0x80) ++inked;
    }
    EXPECT_EQ(fish.Row(y)[fish.Width - 1], 0u) << y;
  }
  EXPECT_GT(inked, 60);
  EXPECT_LT(inked, fish.Width * fish.Height / 2);
}

TEST_F(AboutWindowTest, AboutOpensItModallyCentredAndCloseOrTheCloseBoxEndsIt) {
  struct Way {
    const char* name;
    std::function<void(TForm&)> close;
  };
  const Way ways[] = {
      {"Close", [&](TForm&) { Host.ClickControl(*FormAbout->KX_Button2); }},
      {"close box", [&](TForm& about) { Host.RequestClose(about); }},
      {"Escape", [&](TForm& about) { Host.PressKey(about, VK_ESCAPE); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    bool shown = false, stillModal = true;
    OpenAbout([&](TForm& about) {
      shown = Host.IsShowing(about);
      EXPECT_EQ(Host.WindowOrigin(about), (TPoint{(1920 - 224) / 2, (1040 - 112) / 2}));
      EXPECT_FALSE(TitleScreenTakesClicks());
      way.close(about);
      stillModal = Test.App.ModalForm() != nullptr;
    });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(stillModal);
    EXPECT_FALSE(Host.IsShowing(*FormAbout));
    EXPECT_TRUE(Host.IsShowing(*Form1));
    EXPECT_FALSE(Host.LoopQuit);
  }
  EXPECT_TRUE(TitleScreenTakesClicks());
}

// The desktop knows the window as a modal dialog of the main window, which it keeps above and
// activates in its place; a click or a key on the blocked main window brings it to the front
// and does nothing else.
TEST_F(AboutWindowTest, IsAModalDialogOfTheMainWindowThatBlockedInputBringsToTheFront) {
  struct Attempt {
    const char* name;
    std::function<void()> use;
  };
  const Attempt attempts[] = {
      {"click", [&] { Host.ClickControl(*Form1->KX_Button3); }},
      {"Enter", [&] { Host.PressKey(*Form1, VK_RETURN); }},
      {"close box", [&] { Host.RequestClose(*Form1); }},
      {"activation", [&] { Host.ActivateWindow(*Form1); }},
  };
  OpenAbout([&](TForm& about) {
    EXPECT_EQ(Host.ModalOwner(about), Form1);
    for (const Attempt& attempt : attempts) {
      SCOPED_TRACE(attempt.name);
      Host.ActiveForm = Form1;
      attempt.use();
      EXPECT_EQ(Host.ActiveForm, &about);
      EXPECT_TRUE(Host.IsShowing(about));
      EXPECT_TRUE(Form1->KX_Button3->Visible());
      EXPECT_FALSE(Host.LoopQuit);
      Host.Advance(600);
    }
  });
  EXPECT_EQ(Host.ModalOwner(*FormAbout), nullptr);
  Host.ActivateWindow(*Form1);
  EXPECT_EQ(Host.ActiveForm, Form1);
}

TEST_F(AboutWindowTest, ReadsTheTitleInBoldThenTheVersionThenTheCopyrightAtEveryShowing) {
  const std::string version = "Version " + std::string(ProgramVersion);
  TBitmap firstShowing;
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE(showing);
    OpenAbout([&](TForm& about) {
      struct Line {
        TLabel* label;
        std::string text;
        bool bold;
        TColor color;
      };
      const Line lines[] = {
          {FormAbout->Label1, "Blinkshot", true, clWindowText},
          {FormAbout->Label3, version, false, FontColor},
          {FormAbout->Label2, std::string(CopyrightLine), false, FontColor},
      };
      int below = 0;
      for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        EXPECT_EQ(line.label->Caption(), line.text);
        EXPECT_EQ(line.label->Font().Bold, line.bold);
        EXPECT_EQ(line.label->Font().Color, line.color);
        EXPECT_GE(line.label->Top(), below);  // each line below the one before
        below = line.label->Top() + line.label->Height();
        EXPECT_LE(line.label->Left() + line.label->Width(), about.ClientWidth());
        EXPECT_TRUE(ScreenShows(Host, about, line.label->BoundsRect(), ExpectedText(*line.label)));
      }
      EXPECT_LE(below, BandTop);
      const TBitmap top = GrabScreen(Host, about, {0, 0, about.ClientWidth(), BandTop});
      if (showing == 1) {
        firstShowing = top;
      } else {
        EXPECT_TRUE(PicturesMatch(top, firstShowing));
      }
    });
  }
}

// The window takes the palette's colours each time it paints; a palette changed while it was
// hidden shows when it comes back, and the colour it takes repaints it once, not for ever.
TEST_F(AboutWindowTest, EachShowingPaintsTheBackgroundAndBandOfThePaletteOfTheMoment) {
  struct Palette {
    const char* name;
    TColor form, start, end;
    bool classic;
  };
  const TKX_Palette builtIn = BuiltInPalette;
  const Palette palettes[] = {
      {"built-in", builtIn.FormColor, builtIn.GradientStart1, builtIn.GradientEnd1, false},
      {"changed while hidden", 0x00336699, 0x00FFFFFF, 0x00000080, false},
      {"classic look", 0x00336699, 0x00FFFFFF, 0x00000080, true},
      {"built-in again", builtIn.FormColor, builtIn.GradientStart1, builtIn.GradientEnd1, false},
  };
  for (const Palette& palette : palettes) {
    SCOPED_TRACE(palette.name);
    FormColor = palette.form;
    GradientStart1 = palette.start;
    GradientEnd1 = palette.end;
    NoVisualStyle = palette.classic;
    OpenAbout([&](TForm& about) {
      EXPECT_TRUE(ShowsBackground());
      Host.Advance(100);  // "Close" finds that the pointer has left it since the last showing
      const int frames = Host.FrameCount(about);
      Host.Advance(100);
      EXPECT_EQ(Host.FrameCount(about), frames);
    });
  }
}

TEST_F(AboutWindowTest, ThePictureShowsItsHintAndTakesNoClick) {
  OpenAbout([&](TForm& about) {
    const TPngSpeedButton& fish = *FormAbout->PngSpeedButton1;
    const int x = fish.Left() + fish.Width() / 2, y = fish.Top() + fish.Height() / 2;
    Host.RestPointer(about, x, y);
    EXPECT_EQ(Host.ToolTip.Text, "This is REALLY important!");

    const TBitmap before = GrabScreen(Host, about, fish.BoundsRect());
    Host.Click(about, x, y);
    EXPECT_TRUE(Host.IsShowing(about));
    EXPECT_EQ(Test.App.ModalForm(), &about);
    EXPECT_TRUE(Host.OpenedUrls.empty());
    EXPECT_TRUE(ScreenShows(Host, about, fish.BoundsRect(), before));
  });
}

TEST_F(AboutWindowTest, VisitWebsiteHandsTheAddressToTheDesktopAndStaysOpen) {
  OpenAbout([&](TForm& about) {
    Host.ClickControl(*FormAbout->KX_Button1);
    EXPECT_EQ(Host.OpenedUrls, std::vector<std::string>{std::string(WebAddress)});
    EXPECT_TRUE(Host.IsShowing(about));
    EXPECT_EQ(Test.App.ModalForm(), &about);
  });
}

}  // namespace
