// The notification-area icon: what the desktop is asked to show, the user's actions on it
// reaching the program as handlers, also while a form is modal, its menu, and hiding the main
// form to it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/TPlatformError.h"
#include "platform/menu/TMenuItem.h"
#include "platform/menu/TPopupMenu.h"
#include "platform/tray/TTrayIcon.h"
#include "tests/support/TestApp.h"

namespace {

class TrayIconTest : public ::testing::Test {
protected:
  TTestApp Test;
  TForm& Main = Test.MakeForm();
  TTrayIcon& Icon = Main.CreateComponent<TTrayIcon>();
};

TEST_F(TrayIconTest, ShowsItsPictureAndTooltipWhileVisibleAndGoesWithItsOwner) {
  Icon.SetIcon("blinkshot");
  Icon.SetHint("Blinkshot");
  ASSERT_EQ(Test.Host.TrayIcons().size(), 1u);
  EXPECT_FALSE(Test.Host.TrayIcons()[0].Visible);  // not before it is asked to show
  Icon.SetIconVisible(true);
  const TTrayIconState shown = Test.Host.TrayIcons()[0];
  EXPECT_EQ(shown.Icon, "blinkshot");
  EXPECT_EQ(shown.ToolTip, "Blinkshot");
  EXPECT_TRUE(shown.Visible);

  TForm* other = nullptr;
  Test.App.CreateForm(other);
  auto& second = other->CreateComponent<TTrayIcon>();
  second.SetIconVisible(true);
  EXPECT_EQ(Test.Host.TrayIcons().size(), 2u);
}

TEST_F(TrayIconTest, DoubleClickAndRightClickRunTheirHandlersWhileAFormIsModal) {
  std::vector<TPoint> popups;
  int doubleClicks = 0;
  Icon.OnDblClick = [&](TObject* sender) {
    EXPECT_EQ(sender, &Icon);
    ++doubleClicks;
  };
  Icon.OnContextPopup = [&](TObject*, TPoint screen) { popups.push_back(screen); };
  TForm* dialog = nullptr;
  Test.App.CreateForm(dialog);
  Test.Host.ModalDriver = [&](TForm& shown) {
    Test.Host.DoubleClickTrayIcon(Icon);
    Test.Host.RightClickTrayIcon(Icon, {1800, 1060});
    shown.Close();
  };
  dialog->ShowModal();
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(popups, (std::vector<TPoint>{{1800, 1060}}));
}

// Desktops that report only activations get double clicks from two of them in good time; a
// single click, or two far apart, does nothing.
TEST_F(TrayIconTest, TwoClicksWithinTheDoubleClickTimeAreOneDoubleClick) {
  int doubleClicks = 0;
  Icon.OnDblClick = [&](TObject*) { ++doubleClicks; };
  Test.Host.ClickTrayIcon(Icon);
  Test.Host.Advance(501);
  Test.Host.ClickTrayIcon(Icon);
  EXPECT_EQ(doubleClicks, 0);
  Test.Host.Advance(500);
  Test.Host.ClickTrayIcon(Icon);  // the second of a pair
  EXPECT_EQ(doubleClicks, 1);
  Test.Host.ClickTrayIcon(Icon);  // a third click starts a new pair
  EXPECT_EQ(doubleClicks, 1);
  Test.Host.Advance(100);
  Test.Host.ClickTrayIcon(Icon);
  EXPECT_EQ(doubleClicks, 2);
}

// Desktops report the second press of a double click as such, some also as a click: either way
// one double click.
TEST_F(TrayIconTest, DesktopsDoubleClickCompletesAPendingClickOnly) {
  int doubleClicks = 0;
  Icon.OnDblClick = [&](TObject*) { ++doubleClicks; };
  Icon.HandleDoubleClickPress(0);  // nothing pending: passed over
  EXPECT_EQ(doubleClicks, 0);
  Icon.HandleActivation(1000);
  Icon.HandleDoubleClickPress(1100);
  EXPECT_EQ(doubleClicks, 1);
  Icon.HandleActivation(3000);
  Icon.HandleActivation(3100);
  Icon.HandleDoubleClickPress(3100);
  EXPECT_EQ(doubleClicks, 2);
}

TEST_F(TrayIconTest, RightClickOpensThePopupMenuAtThePointer) {
  TPopupMenu& menu = Main.CreateComponent<TPopupMenu>();
  TMenuItem& item = Main.CreateComponent<TMenuItem>();
  item.Caption = "Exit";
  menu.Items().Add(item);
  Icon.PopupMenu = &menu;
  Test.Host.RightClickTrayIcon(Icon, {1500, 600});
  ASSERT_NE(Test.App.TopPopup(), nullptr);
  EXPECT_EQ(Test.Host.WindowOrigin(*Test.App.TopPopup()), (TPoint{1500, 600}));
}

// Hidden: no window and no taskbar button. Shown: back from the minimised state, with its button.
TEST_F(TrayIconTest, HidesTheMainFormAndShowsItAgain) {
  Icon.HideMainForm();
  EXPECT_FALSE(Test.Host.IsShowing(Main));
  EXPECT_FALSE(Test.Host.HasTaskbarButton(Main));
  Icon.ShowMainForm();
  EXPECT_TRUE(Test.Host.IsShowing(Main));
  EXPECT_TRUE(Test.Host.HasTaskbarButton(Main));
  Test.Host.ClickMinimizeBox(Main);
  Icon.HideMainForm();
  Icon.ShowMainForm();
  EXPECT_FALSE(Test.Host.IsMinimized(Main));
  EXPECT_TRUE(Test.Host.IsShowing(Main));
}

TEST_F(TrayIconTest, AsksTheDesktopWhetherItHasANotificationAreaEachTime) {
  EXPECT_TRUE(Icon.TrayAvailable());
  Test.Host.TrayAvailable = false;
  EXPECT_FALSE(Icon.TrayAvailable());
}

TEST_F(TrayIconTest, FailingHandlerIsReportedAndTheIconGoesOnWorking) {
  int runs = 0;
  Icon.OnDblClick = [&](TObject*) {
    ++runs;
    throw TPlatformError("Failed to get data for 'x'");
  };
  Test.Host.DoubleClickTrayIcon(Icon);
  Test.Host.DoubleClickTrayIcon(Icon);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Test.Host.MessageBoxes.size(), 2u);
}

}  // namespace
