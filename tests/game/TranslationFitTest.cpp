// Every translation fits: the program is played in each language that has a catalogue, and
// every text it shows is painted in its own control at its design font, at 1x and on screens of
// 1.5x and 2x, where text is drawn at the device's size. A text that leaves ink
// outside its box, or that has a character no installed face can draw, fails here, so that a
// translator shortens it instead of a player seeing it clipped, overflowing or as boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "about/KX_About.h"
#include "game/Unit1.h"
#include "kit/KX_Button.h"
#include "kit/Translation.h"
#include "platform/TCanvas.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TMemo.h"
#include "platform/menu/TMenuItem.h"
#include "platform/controls/TPaintBox.h"
#include "platform/controls/TPngSpeedButton.h"
#include "platform/menu/TPopupMenu.h"
#include "platform/services/TTextEngine.h"
#include "tests/support/Languages.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"
#include "tools/GameDriver.h"

namespace {

// Room round a control's box, so that ink past its edges is painted and seen.
constexpr int Margin = 300;

// The languages with a catalogue in the build, and English, the texts as written.
std::vector<std::string> Languages() {
  std::vector<std::string> languages{"en"};
  for (const std::string& language : BuiltLanguages()) languages.push_back(language);
  return languages;
}

// The control as its form paints it at a scale, on a canvas with room all round.
TBitmap Painted(TControl& control, TDeviceScale scale) {
  const TSize size{control.Width() + 2 * Margin, control.Height() + 2 * Margin};
  TBitmap bitmap(scale.BufferSize(size.Width), scale.BufferSize(size.Height), 0xFF123456u);
  bitmap.Scale = scale;
  TCanvas canvas(bitmap, {Margin, Margin}, {0, 0, size.Width, size.Height});
  canvas.Font = control.Font();
  canvas.Brush.Color = control.Color();
  control.PaintTo(canvas);
  return bitmap;
}

// The box round the pixels that differ, in the control's design coordinates; empty when none do.
TRect Difference(const TBitmap& a, const TBitmap& b) {
  TRect box{a.Width, a.Height, 0, 0};
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x)
      if (a.Row(y)[x] != b.Row(y)[x])
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
  if (box.Left >= box.Right) return {};
  return a.Scale.DesignRectAt(box).Offset(-Margin, -Margin);
}

void SetText(TKX_Button& button, const std::string& text) { button.SetCaption(text); }
void SetText(TLabel& label, const std::string& text) { label.SetCaption(text); }
void SetText(TMemo& memo, const std::vector<std::string>& lines) { memo.SetLines(lines); }

// The ink a control's text leaves: the control painted with its text and without it, at the
// size given, which is larger than its box where the control would clip the text to it.
template <class TControlType, class TGetText>
TRect TextInk(TControlType& control, TSize paintedSize, TDeviceScale scale, TGetText getText) {
  using TText = std::decay_t<decltype(getText(control))>;
  const TRect bounds = control.BoundsRect();
  control.SetBounds(bounds.Left, bounds.Top, paintedSize.Width, paintedSize.Height);
  const TBitmap with = Painted(control, scale);
  const TText kept = getText(control);
  SetText(control, TText{});
  const TBitmap without = Painted(control, scale);
  SetText(control, kept);
  control.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  return Difference(with, without);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + " ";
  return text;
}

class TranslationFit : public ::testing::TestWithParam<std::tuple<std::string, double>> {
protected:
  TTempFolder Folder;
  TTestApp Test;
  const TDeviceScale Scale{std::get<1>(GetParam())};

  TranslationFit() {
    setenv("XDG_DATA_HOME", Folder.Path().c_str(), 1);
    SpeakLanguage(std::get<0>(GetParam()));
    StartBlinkshot(Test.App);
  }
  // The other tests of the program read the texts as written.
  ~TranslationFit() override { SpeakLanguage("en"); }

  void ExpectGlyphs(const TFont& font, const std::string& text) {
    EXPECT_TRUE(HasEveryGlyph(font, text)) << "\"" << text << "\" has a character no face can draw";
  }

  void ExpectInside(const std::string& text, const TRect& ink, const TRect& box) {
    EXPECT_TRUE(ink.IsEmpty() || box.Intersect(ink) == ink) << "\"" << text << "\" leaves ink at (" << ink.Left << ", "
                                                    << ink.Top << ")-(" << ink.Right << ", " << ink.Bottom
                                                    << "), outside (" << box.Left << ", " << box.Top << ")-("
                                                    << box.Right << ", " << box.Bottom << ")";
  }

  // A button's caption stays inside its frame.
  void ExpectFits(TKX_Button& button) {
    SCOPED_TRACE(button.Name);
    ExpectGlyphs(button.Font(), button.Caption());
    const TRect ink = TextInk(button, {button.Width(), button.Height()}, Scale, [](TKX_Button& b) { return b.Caption(); });
    ExpectInside(button.Caption(), ink, {1, 1, button.Width() - 1, button.Height() - 1});
  }

  // A label's text stays inside room, in the label's coordinates: its own box where it has a
  // fixed size, the free space beside it where it takes the size of its text.
  void ExpectFits(TLabel& label, TRect room) {
    SCOPED_TRACE(label.Name);
    ExpectGlyphs(label.Font(), label.Caption());
    const bool autoSize = label.AutoSize();
    label.SetAutoSize(false);
    const TSize painted{label.Width() + Margin, label.Height() + Margin};
    const TRect ink = TextInk(label, painted, Scale, [](TLabel& l) { return l.Caption(); });
    label.SetAutoSize(autoSize);
    ExpectInside(label.Caption(), ink, room);
  }

  // The instructions stay inside the memo's frame without scrolling.
  void ExpectFits(TMemo& memo) {
    SCOPED_TRACE(memo.Name);
    ExpectGlyphs(memo.Font(), Joined(memo.Lines()));
    const TRect ink = TextInk(memo, {memo.Width(), memo.Height() + Margin}, Scale, [](TMemo& m) { return m.Lines(); });
    ExpectInside(Joined(memo.Lines()), ink, {1, 1, memo.Width() - 1, memo.Height() - 1});
  }
};

// Every screen of the main window: the title, time's up, the graph's average, the empty graph's
// note, the instructions, and the tray menu, whose items the menu measures to fit.
TEST_P(TranslationFit, MainWindowTextsFitTheirBoxes) {
  TTestHost& host = Test.Host;
  TForm1& form = *Form1;
  ExpectGlyphs(form.Font(), form.Caption());
  for (TControl* control : form.Controls())
    if (auto* button = dynamic_cast<TKX_Button*>(control)) ExpectFits(*button);
  for (TLabel* label : {form.Label1, form.Label2})
    ExpectFits(*label, {0, 0, label->Width(), label->Height()});
  ExpectFits(*form.Memo1);
  for (TMenuItem* item : {form.ShowHidewindow1, form.About1, form.Exit1}) ExpectGlyphs(form.Font(), item->Caption);

  // The empty graph writes its note at (10, 10), inside the frame.
  host.ClickControl(*form.KX_Button4);
  const std::string note = Translate("No scores found.");
  ExpectGlyphs(form.Font(), note);
  TLabel& probe = form.CreateComponent<TLabel>();
  probe.SetFont(form.Font());
  probe.SetCaption(note);
  const TRect box{1, 1, form.PaintBox1->Width() - 1, form.PaintBox1->Height() - 1};
  ExpectFits(probe, box.Offset(-10, -10));
  host.ClickControl(*form.KX_Button7);

  // The average stands above the graph, within its width.
  PlayGame(host, 3);
  host.ClickControl(*form.KX_Button2);
  TLabel& average = *form.Label3;
  ASSERT_FALSE(average.Caption().empty());
  const TControl& graph = *form.PaintBox1;
  ExpectFits(average, {0, 0, graph.Left() + graph.Width() - average.Left(), graph.Top() - average.Top()});
}

// The about window: its title and version beside the picture, the copyright line above the
// band, the two buttons beside their pictures.
TEST_P(TranslationFit, AboutWindowTextsFitTheirBoxes) {
  TTestHost& host = Test.Host;
  bool shown = false;
  host.ModalDriver = [&](TForm&) {
    shown = true;
    TFormAbout& about = *FormAbout;
    ExpectGlyphs(about.Font(), about.Caption());
    ExpectGlyphs(about.Font(), about.PngSpeedButton1->Hint);
    ExpectFits(*about.KX_Button1);
    ExpectFits(*about.KX_Button2);
    const int besidePicture = about.PngSpeedButton1->Left();
    ExpectFits(*about.Label1, {0, 0, besidePicture - about.Label1->Left(), about.Label3->Top() - about.Label1->Top()});
    ExpectFits(*about.Label3, {0, 0, besidePicture - about.Label3->Left(), about.Label2->Top() - about.Label3->Top()});
    const TLabel& copyright = *about.Label2;
    ExpectFits(*about.Label2,
               {0, 0, about.ClientWidth() - 2 * copyright.Left(), about.KX_Button1->Top() - copyright.Top()});
    about.Close();
  };
  host.ClickControl(*Form1->KX_Button5);
  EXPECT_TRUE(shown);
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslationFit,
                         ::testing::Combine(::testing::ValuesIn(Languages()), ::testing::Values(1.0, 1.5, 2.0)),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, double>>& info) {
                           const double scale = std::get<1>(info.param);
                           return std::get<0>(info.param) + (scale == 1 ? "" : scale == 2 ? "_2x" : "_1_5x");
                         });

}  // namespace
