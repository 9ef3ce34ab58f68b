// Forms and windowless controls in the test host: painting order, mouse routing, capture,
// clicks, double clicks, keys, minimising, tooltips, modal showing and errors raised in handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/TCanvas.h"
#include "platform/TPlatformError.h"
#include "platform/TTimer.h"
#include "platform/controls/TPaintBox.h"
#include "tests/support/TestApp.h"

namespace {

// A control that fills itself with one colour and writes down every notification it gets.
class TLogControl : public TPaintBox {
public:
  // The log is held by reference, so several controls write into the one list of the fixture and
  // the order between them can be checked.
  TLogControl(TComponent* owner, std::vector<std::string>& log, const char* name, TColor color)
      : TPaintBox(owner), Log(log), Tag(name), Fill(color) {
    OnClick = [this](TObject*) { Log.push_back(Tag + " click"); };
    OnDblClick = [this](TObject*) { Log.push_back(Tag + " dblclick"); };
  }
  // Positions are the control's own, counted from its top left corner. A double press puts its
  // word before them, as in "a down 0 double 6,5".
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
    Log.push_back(Tag + " down " + std::to_string(button) + ((shift & ssDouble) ? " double" : "") + " " +
                  std::to_string(x) + "," + std::to_string(y));
  }
  void MouseMove(TShiftState, int x, int y) override {
    Log.push_back(Tag + " move " + std::to_string(x) + "," + std::to_string(y));
  }
  void MouseUp(TMouseButton button, TShiftState, int x, int y) override {
    Log.push_back(Tag + " up " + std::to_string(button) + " " + std::to_string(x) + "," + std::to_string(y));
  }

protected:
  // Fills first and then calls the base Paint, so that a test's OnPaint handler comes after the
  // control's own colour.
  void Paint() override {
    Canvas().Brush.Color = Fill;
    Canvas().FillRect(ClientRect());
    TPaintBox::Paint();
  }

private:
  std::vector<std::string>& Log;
  std::string Tag;
  TColor Fill;
};

class FormTest : public ::testing::Test {
protected:
  TTestApp Test;
  TForm& Form = Test.MakeForm(200, 100);
  std::vector<std::string> Log;

  // Paints at once, so each control is already on the screen when the test goes on, and a handler
  // set afterwards takes no part in that first painting.
  TLogControl& Add(const char* name, TRect bounds, TColor color) {
    auto& control = Form.CreateComponent<TLogControl>(Log, name, color);
    control.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    Test.Host.ProcessPendingPaints();
    return control;
  }
  // Reads the host's screen, so a colour counts only once it has been presented.
  TColor Shown(int x, int y) { return Test.Host.ScreenPixel(Form, x, y); }
};

TEST_F(FormTest, PaintsBackgroundThenControlsInStackingOrder) {
  Form.SetColor(0x00112233);
  Add("lower", Bounds(10, 10, 40, 40), 0x000000FF);
  Add("upper", Bounds(30, 30, 40, 40), 0x00FF0000);
  // Covers 0 to 4 on both axes, so the pixel at 2,2 would be green if hiding failed.
  auto& hidden = Add("hidden", Bounds(0, 0, 5, 5), 0x0000FF00);
  hidden.Hide();
  Test.Host.ProcessPendingPaints();

  EXPECT_EQ(Shown(2, 2), 0x00112233);   // under the hidden control
  EXPECT_EQ(Shown(15, 15), 0x000000FF);  // lower only
  // The lower box covers 10 to 49 and the upper one 30 to 69 on both axes, so 35 lies in both, 65
  // only in the upper and 75 in neither.
  EXPECT_EQ(Shown(35, 35), 0x00FF0000);  // both: the later one is on top
  EXPECT_EQ(Shown(65, 65), 0x00FF0000);
  EXPECT_EQ(Shown(75, 75), 0x00112233);
}

TEST_F(FormTest, ClickGoesToTopmostVisibleEnabledControl) {
  Add("lower", Bounds(10, 10, 40, 40), clBlack);
  auto& upper = Add("upper", Bounds(30, 30, 40, 40), clWhite);

  Test.Host.Click(Form, 35, 35);
  upper.SetEnabled(false);
  Test.Host.Advance(600);  // long enough apart not to make double clicks
  Test.Host.Click(Form, 36, 36);
  upper.SetEnabled(true);
  upper.Hide();
  Test.Host.Advance(600);
  Test.Host.Click(Form, 37, 37);

  // One host click gives a move, a press and a release, and the click is logged before the
  // release. Positions show who was hit: 35 - 30 = 5 in upper, then 36 - 10 = 26 and 37 - 10 = 27
  // in lower, once upper is disabled and then hidden.
  const std::vector<std::string> expected = {
      "upper move 5,5", "upper down 0 5,5", "upper click", "upper up 0 5,5",
      "lower move 26,26", "lower down 0 26,26", "lower click", "lower up 0 26,26",
      "lower move 27,27", "lower down 0 27,27", "lower click", "lower up 0 27,27"};
  EXPECT_EQ(Log, expected);
}

TEST_F(FormTest, LeftPressCapturesUntilReleaseAndClicksOnlyWhenReleasedInside) {
  Add("a", Bounds(10, 10, 20, 20), clBlack);
  Add("b", Bounds(100, 10, 20, 20), clWhite);

  Test.Host.PressMouse(Form, 15, 15);
  Test.Host.MoveMouse(Form, 105, 15);        // over b, but a holds the mouse
  Test.Host.ReleaseMouse(Form, 105, 15);     // outside a: no click
  Test.Host.PressMouse(Form, 12, 12);
  Test.Host.MoveMouse(Form, 150, 50);
  // 29 is the last pixel of a, which starts at 10 and is 20 wide.
  Test.Host.ReleaseMouse(Form, 29, 29);      // back inside a: click, before the release

  // While a holds the mouse, positions stay relative to a even far outside it: 105 - 10 = 95 and
  // 150 - 10 = 140. Nothing of b appears, although the pointer was over it.
  const std::vector<std::string> expected = {
      "a down 0 5,5", "a move 95,5", "a up 0 95,5",
      "a down 0 2,2", "a move 140,40", "a click", "a up 0 19,19"};
  EXPECT_EQ(Log, expected);
}

TEST_F(FormTest, RightPressNeitherCapturesNorClicks) {
  Add("a", Bounds(10, 10, 20, 20), clBlack);
  Add("b", Bounds(100, 10, 20, 20), clWhite);

  Test.Host.PressMouse(Form, 15, 15, mbRight);
  // Without capture the release goes to whatever is under the pointer, here b at 105 - 100 = 5.
  Test.Host.ReleaseMouse(Form, 105, 15, mbRight);
  Test.Host.Advance(600);
  Test.Host.Click(Form, 16, 16, mbRight);

  // The button is logged as 1 for the right one. The last press and release are both inside a, and
  // still no click stands between them.
  const std::vector<std::string> expected = {"a down 1 5,5", "b up 1 5,5", "a move 6,6", "a down 1 6,6",
                                             "a up 1 6,6"};
  EXPECT_EQ(Log, expected);
}

TEST_F(FormTest, SecondQuickPressIsADoubleClickAndNoClick) {
  Add("a", Bounds(10, 10, 20, 20), clBlack);

  Test.Host.Click(Form, 15, 15);
  Test.Host.Advance(200);
  Test.Host.Click(Form, 16, 15);  // within reach and time: a double click
  Test.Host.Click(Form, 16, 15);  // a third press starts over
  Test.Host.Advance(600);
  Test.Host.Click(Form, 16, 15);
  Test.Host.Advance(600);         // too late for a double click
  Test.Host.Click(Form, 16, 15);
  Test.Host.Advance(100);
  Test.Host.Click(Form, 22, 15);  // too far for a double click

  std::vector<std::string> clicks;
  // Keeps clicks, double clicks and presses marked as double; moves, plain presses and releases
  // are dropped.
  for (const std::string& entry : Log)
    if (entry.find("click") != std::string::npos || entry.find("double") != std::string::npos)
      clicks.push_back(entry);
  // The second press gives the double click, then a press marked double, and its release adds no
  // click. The other five presses each give one plain click: the first, the third that starts
  // over, the two that come 600 ms after the one before, and the last, 22 - 16 = 6 pixels away.
  const std::vector<std::string> expected = {"a click", "a dblclick", "a down 0 double 6,5", "a click", "a click",
                                             "a click", "a click"};
  EXPECT_EQ(clicks, expected);
}

// The form decides with the host's settings; the reach counts along each axis, so a diagonal
// step as far as the reach both ways still makes a double click.
TEST_F(FormTest, DoubleClickTakesItsIntervalAndReachFromTheHost) {
  // Set to values of the test's own, so the limits tried below do not depend on the host's
  // defaults.
  Test.Host.DoubleClickTime = 300;
  Test.Host.DoubleClickDistance = 4;
  Add("a", Bounds(10, 10, 40, 40), clBlack);
  struct Case {
    std::int64_t wait;  // ms between the two presses
    int dx, dy;         // the second press's offset from the first
    bool isDouble;
  };
  // Both limits are inclusive: 300 ms is still a double click and 301 is not, 4 pixels are within
  // reach and 5 are not. The box covers 10 to 49, so every second press, even at 20 - 5 = 15,
  // still hits it.
  const Case cases[] = {
      {0, 0, 0, true},    {300, 0, 0, true},   {301, 0, 0, false}, {100, 4, 4, true},
      {100, -4, 4, true}, {100, 5, 0, false},  {100, 0, -5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wait << " ms, " << c.dx << "," << c.dy);
    Log.clear();
    Test.Host.Click(Form, 20, 20);
    Test.Host.Advance(c.wait);
    Test.Host.Click(Form, 20 + c.dx, 20 + c.dy);
    const bool sawDouble = std::find(Log.begin(), Log.end(), "a dblclick") != Log.end();
    EXPECT_EQ(sawDouble, c.isDouble);
    // Well past the 300 ms set above, so the last press of this case cannot pair with the first of
    // the next.
    Test.Host.Advance(1000);  // the next case starts afresh
  }
}

TEST_F(FormTest, ControlHiddenWhileHeldTakesNoClick) {
  auto& a = Add("a", Bounds(10, 10, 20, 20), clBlack);
  Test.Host.PressMouse(Form, 15, 15);
  // The pointer stays inside the old bounds, so hiding alone is what takes the click away. The
  // control still gets the release of the press it was holding.
  a.Hide();
  Test.Host.ReleaseMouse(Form, 15, 15);

  const std::vector<std::string> expected = {"a down 0 5,5", "a up 0 5,5"};
  EXPECT_EQ(Log, expected);
}

TEST_F(FormTest, RepaintInsideAHandlerIsPresentedBeforeTheHandlerGoesOn) {
  auto& a = Add("a", Bounds(10, 10, 20, 20), clBlack);
  Form.SetColor(0x00000080);
  TColor seenDuringHandler = 0;
  // The pixel is read inside the handler, before the host gets another turn. At 100,50 it lies
  // outside the button, so it shows the form's colour: green if Repaint painted and presented at
  // once, otherwise still the old one.
  a.OnClick = [&](TObject*) {
    Form.SetColor(0x00008000);
    Form.Repaint();
    seenDuringHandler = Shown(100, 50);
  };
  Test.Host.Click(Form, 15, 15);
  EXPECT_EQ(seenDuringHandler, 0x00008000);
}

TEST_F(FormTest, SettingTheSameColourPaintsNothing) {
  Form.SetColor(0x00000080);
  // Brings the first colour onto the screen before counting, so any further frame could come only
  // from the second SetColor.
  Test.Host.ProcessPendingPaints();
  const int frames = Test.Host.FrameCount(Form);
  Form.SetColor(0x00000080);
  Test.Host.ProcessPendingPaints();
  EXPECT_EQ(Test.Host.FrameCount(Form), frames);
}

TEST_F(FormTest, ErrorInAHandlerShowsOneMessageBoxAndTheProgramGoesOn) {
  auto& a = Add("a", Bounds(10, 10, 20, 20), clBlack);
  bool after = false;
  // The exception leaves the handler at the throw, so after stays false. It has to be caught
  // between the handler and the rest of the click, because the release is still expected in the
  // log.
  a.OnClick = [&](TObject*) {
    throw TPlatformError("Failed to set data for ''");
    after = true;
  };
  // Shows that the program still runs after the error: 1000 ms at an interval of 100 give 10
  // ticks.
  auto& timer = Form.CreateComponent<TTimer>();
  timer.SetInterval(100);
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };

  Test.Host.Click(Form, 15, 15);
  Test.Host.Advance(1000);

  // Stops the test here if the count is wrong, since the next lines index the first box.
  ASSERT_EQ(Test.Host.MessageBoxes.size(), 1u);
  EXPECT_EQ(Test.Host.MessageBoxes[0].Caption, "Blinkshot");
  EXPECT_EQ(Test.Host.MessageBoxes[0].Text, "Failed to set data for ''");
  EXPECT_FALSE(after);
  EXPECT_EQ(ticks, 10);
  EXPECT_EQ(Log.back(), "a up 0 5,5");  // the release went on after the failing click
}

TEST_F(FormTest, FailingPaintOfOneControlLeavesTheOthersPainted) {
  auto& failing = Add("failing", Bounds(10, 10, 20, 20), clBlack);
  Add("other", Bounds(50, 10, 20, 20), 0x00FF0000);
  // Set after both controls were painted by Add, so it first throws in the Repaint below, which
  // gives exactly one message box. The failing control comes first in the stacking order, so its
  // error must not end the pass before the other's turn.
  failing.OnPaint = [](TObject*) { throw TPlatformError("Failed to get data for 'x'"); };
  Form.Repaint();
  EXPECT_EQ(Test.Host.MessageBoxes.size(), 1u);
  EXPECT_EQ(Shown(55, 15), 0x00FF0000);
}

TEST_F(FormTest, ModalFormBlocksInputToTheOthersUntilItCloses) {
  Add("a", Bounds(10, 10, 20, 20), clBlack);
  TForm* dialog = nullptr;
  Test.App.CreateForm(dialog);
  dialog->SetClientSize(100, 50);
  bool closedInside = false;
  // The host runs this while ShowModal is still waiting, so it plays the user's part and must
  // close the dialog for ShowModal to return.
  Test.Host.ModalDriver = [&](TForm& shown) {
    Test.Host.Click(Form, 15, 15);  // refused: the dialog is modal
    Test.Host.RequestClose(Form);   // refused too
    shown.Close();
    // Asked before the driver returns: Close hides the dialog at once, not only when ShowModal
    // ends.
    closedInside = !Test.Host.IsShowing(shown);
  };
  dialog->ShowModal();

  EXPECT_TRUE(closedInside);
  EXPECT_TRUE(Log.empty());
  // Form is the main form, so an accepted close request would have ended the loop.
  EXPECT_FALSE(Test.Host.LoopQuit);
  Test.Host.Click(Form, 15, 15);
  // The same click now gets through and logs its four entries: move, down, click and up.
  EXPECT_EQ(Log.size(), 4u);
}

TEST_F(FormTest, ClosingTheMainFormEndsTheLoopAndOtherFormsOnlyHide) {
  TForm* other = nullptr;
  Test.App.CreateForm(other);
  other->Show();
  Test.Host.RequestClose(*other);
  EXPECT_FALSE(Test.Host.IsShowing(*other));
  EXPECT_FALSE(Test.Host.LoopQuit);
  Test.Host.RequestClose(Form);
  EXPECT_TRUE(Test.Host.LoopQuit);
}

TEST_F(FormTest, ControlsFollowTheFormFontUntilGivenTheirOwn) {
  auto& follower = Add("follower", Bounds(0, 0, 5, 5), clBlack);
  auto& own = Add("own", Bounds(0, 0, 5, 5), clBlack);
  TFont special;
  special.Name = "Segoe UI";
  // A font of its own cuts the control off from the form's, so the later change of the form's font
  // reaches only the follower.
  own.SetFont(special);
  // A copy: changing it does nothing to the form until SetFont hands it back.
  TFont formFont = Form.Font();
  formFont.Height = 30;
  formFont.Color = 0x00123456;
  Form.SetFont(formFont);
  EXPECT_EQ(follower.Font(), formFont);
  EXPECT_EQ(own.Font(), special);
}

// A disabled control still shows its hint: the about window's picture is disabled and has one.
TEST_F(FormTest, TooltipShowsTheHintOfTheControlUnderThePointer) {
  auto& a = Add("a", Bounds(10, 10, 20, 20), clBlack);
  a.Hint = "This is REALLY important!";
  a.SetEnabled(false);
  Test.Host.RestPointer(Form, 15, 15);
  EXPECT_EQ(Test.Host.ToolTip.Text, "");  // its own switch is off
  a.ShowHint = true;
  Test.Host.RestPointer(Form, 15, 15);
  EXPECT_EQ(Test.Host.ToolTip.Text, "This is REALLY important!");
  // The tooltip is placed in screen coordinates, so the window's origin is added to the pointer's
  // place in the form.
  const TPoint origin = Test.Host.WindowOrigin(Form);
  EXPECT_EQ(Test.Host.ToolTip.Screen, (TPoint{origin.X + 15, origin.Y + 15}));
  // Outside the control, which ends at 29, so the earlier text has to go.
  Test.Host.RestPointer(Form, 50, 50);
  EXPECT_EQ(Test.Host.ToolTip.Text, "");
}

TEST_F(FormTest, MinimisingIsReportedWhoeverAsks) {
  int reports = 0;
  Form.OnMinimize = [&](TObject* sender) {
    EXPECT_EQ(sender, &Form);
    ++reports;
  };
  // The first way is the user's, through the window's own box; the second, below, is the program's
  // call. Restore stands between them so that there is something to minimise again, and it adds no
  // report itself.
  Test.Host.ClickMinimizeBox(Form);
  EXPECT_TRUE(Test.Host.IsMinimized(Form));
  EXPECT_EQ(reports, 1);
  Form.Restore();
  Form.Minimize();
  EXPECT_EQ(reports, 2);
}

TEST_F(FormTest, KeysReachTheFormUnlessAnotherIsModal) {
  std::vector<TVirtualKey> keys;
  Form.OnKeyDown = [&](TObject*, TVirtualKey& key, TShiftState) { keys.push_back(key); };
  Test.Host.PressKey(Form, VK_RETURN);
  TForm* dialog = nullptr;
  Test.App.CreateForm(dialog);
  Test.Host.ModalDriver = [&](TForm& shown) {
    Test.Host.PressKey(Form, VK_SPACE);  // refused: the dialog is modal
    shown.Close();
  };
  dialog->ShowModal();
  Test.Host.PressKey(Form, VK_ESCAPE);  // an ordinary form does not close on Escape
  // The Space pressed during the dialog is missing, not merely late: it is not delivered after the
  // dialog closes either.
  EXPECT_EQ(keys, (std::vector<TVirtualKey>{VK_RETURN, VK_ESCAPE}));
  EXPECT_TRUE(Test.Host.IsShowing(Form));
}

}  // namespace
