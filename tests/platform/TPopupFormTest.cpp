// Popup forms: placed at a screen point on the screen, closed by a press outside or by
// Escape, and usable while another form is modal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TPopupForm.h"
#include "platform/controls/TPaintBox.h"
#include "tests/support/TestApp.h"

namespace {

TEST(PlaceAtPoint, FlipsABoxWhereItDoesNotFitAndMovesItOnlyWhereNeitherSideDoes) {
  const TRect area{0, 0, 1920, 1080};
  struct Case {
    TPoint point;
    TSize size;
    TPoint expected;
  };
  const Case cases[] = {
      {{100, 200}, {150, 90}, {100, 200}},      // fits where asked
      {{100, 0}, {150, 90}, {100, 0}},          // at a panel at the top: right at the pointer
      {{1900, 200}, {150, 90}, {1750, 200}},    // right edge: to the pointer's left
      {{100, 1060}, {150, 90}, {100, 970}},     // a panel at the bottom: above the pointer
      {{1919, 1079}, {150, 90}, {1769, 989}},   // the corner
      {{100, 60}, {150, 1050}, {100, 30}},      // fits neither below nor above: moved up
      {{-50, -20}, {150, 90}, {0, 0}},          // left of and above the screen
      {{100, 200}, {2000, 1100}, {0, 0}},       // larger than the area: its top left stays in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.X << "," << c.point.Y);
    EXPECT_EQ(PlaceAtPoint(c.point, c.size, area), c.expected);
  }
}

class PopupFormTest : public ::testing::Test {
protected:
  PopupFormTest() {
    Test.App.CreateForm(Popup);
    Popup->SetClientSize(120, 80);
    Item = &Popup->CreateComponent<TPaintBox>();
    Item->SetBounds(0, 0, 120, 20);
    Item->OnClick = [this](TObject*) { Log.push_back("item"); };
    Popup->OnHide = [this](TObject*) { Log.push_back("hidden"); };
    Button = &Main.CreateComponent<TPaintBox>();
    Button->SetBounds(10, 10, 50, 20);
    Button->OnClick = [this](TObject*) { Log.push_back("main"); };
  }

  TTestApp Test;
  TForm& Main = Test.MakeForm(400, 300);
  TPopupForm* Popup = nullptr;
  TPaintBox* Item = nullptr;
  TPaintBox* Button = nullptr;
  std::vector<std::string> Log;
};

TEST_F(PopupFormTest, OpensAtThePointOnTheScreen) {
  Popup->Popup({300, 400});
  EXPECT_TRUE(Test.Host.IsShowing(*Popup));
  EXPECT_EQ(Test.Host.WindowOrigin(*Popup), (TPoint{300, 400}));
  EXPECT_FALSE(Test.Host.HasTaskbarButton(*Popup));
  Popup->Close();
  Popup->Popup({1900, 1060});
  EXPECT_EQ(Test.Host.WindowOrigin(*Popup), (TPoint{1780, 980}));
}

// The press that closes a popup is spent: the button under it is not clicked.
TEST_F(PopupFormTest, PressOutsideClosesItAndGoesNoFurther) {
  Popup->Popup({700, 500});
  Test.Host.Click(Main, 20, 20);
  EXPECT_FALSE(Test.Host.IsShowing(*Popup));
  EXPECT_EQ(Log, (std::vector<std::string>{"hidden"}));
  Test.Host.Advance(1000);
  Test.Host.Click(Main, 20, 20);
  EXPECT_EQ(Log.back(), "main");
}

// With the pointer grabbed, the desktop hands the popup presses beyond its edges.
TEST_F(PopupFormTest, PressBeyondItsOwnEdgesClosesIt) {
  Popup->Popup({700, 500});
  Test.Host.Click(*Popup, 130, 10);
  EXPECT_FALSE(Test.Host.IsShowing(*Popup));
  EXPECT_EQ(Log, (std::vector<std::string>{"hidden"}));
}

TEST_F(PopupFormTest, EscapeClosesItAfterItsOwnKeyHandler) {
  std::vector<TVirtualKey> keys;
  Popup->OnKeyDown = [&](TObject*, TVirtualKey& key, TShiftState) { keys.push_back(key); };
  Popup->Popup({700, 500});
  Test.Host.PressKey(*Popup, VK_DOWN);
  EXPECT_TRUE(Test.Host.IsShowing(*Popup));
  Test.Host.PressKey(*Popup, VK_ESCAPE);
  EXPECT_FALSE(Test.Host.IsShowing(*Popup));
  EXPECT_EQ(keys, (std::vector<TVirtualKey>{VK_DOWN, VK_ESCAPE}));
}

TEST_F(PopupFormTest, HandlerThatEatsEscapeKeepsItOpen) {
  Popup->OnKeyDown = [](TObject*, TVirtualKey& key, TShiftState) { key = 0; };
  Popup->Popup({700, 500});
  Test.Host.PressKey(*Popup, VK_ESCAPE);
  EXPECT_TRUE(Test.Host.IsShowing(*Popup));
}

// A notification-area menu must work over a modal window; the modal window's owner stays
// locked all the while.
TEST_F(PopupFormTest, TakesInputWhileAnotherFormIsModal) {
  TForm* dialog = nullptr;
  Test.App.CreateForm(dialog);
  dialog->SetClientSize(100, 50);
  Test.Host.ModalDriver = [&](TForm& shown) {
    Popup->Popup({700, 500});
    Test.Host.ClickControl(*Item);
    Popup->Close();
    Test.Host.Advance(1000);
    Test.Host.ClickControl(*Button);  // refused: the dialog is modal
    shown.Close();
  };
  dialog->ShowModal();
  EXPECT_EQ(Log, (std::vector<std::string>{"item", "hidden"}));
}

// A sub-menu lies over the menu it came from: a press on the older one closes only the newer.
TEST_F(PopupFormTest, PressOnAnOlderPopupClosesOnlyTheNewerOnes) {
  TPopupForm* sub = nullptr;
  Test.App.CreateForm(sub);
  sub->SetClientSize(100, 60);
  Popup->Popup({700, 500});
  sub->Popup({820, 500});
  const TPoint subOrigin = Test.Host.WindowOrigin(*sub);
  // The grabbed pointer brings the press to the newest popup, over the item of the older one;
  // the release then goes to the older one, the only popup left.
  Test.Host.PressMouse(*sub, 700 + 10 - subOrigin.X, 500 + 10 - subOrigin.Y);
  EXPECT_FALSE(Test.Host.IsShowing(*sub));
  EXPECT_TRUE(Test.Host.IsShowing(*Popup));
  Test.Host.ReleaseMouse(*Popup, 10, 10);
  EXPECT_EQ(Log, (std::vector<std::string>{"item"}));
}

}  // namespace
