// The main window's notification-area icon played on the test host: its menu, hiding and
// showing the window, minimising to the icon, the menu over the about window, and a desktop
// without a notification area.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "about/KX_About.h"
#include "game/ScoreStore.h"
#include "game/Unit1.h"
#include "kit/KX_Button.h"
#include "kit/KX_Color.h"
#include "platform/TApplication.h"
#include "platform/menu/TMenuItem.h"
#include "platform/menu/TMenuWindow.h"
#include "platform/menu/TPopupMenu.h"
#include "platform/store/TRegistry.h"
#include "platform/test/TTestHost.h"
#include "platform/tray/TTrayIcon.h"
#include "tests/support/ScreenGrab.h"
#include "tests/support/TempFolder.h"
#include "tools/GameDriver.h"

namespace {

// Where the pointer is when the icon is right-clicked: a panel at the bottom right.
constexpr TPoint IconPoint{1880, 1060};

class TrayTest : public ::testing::Test {
protected:
  TrayTest() {
    setenv("XDG_DATA_HOME", Folder.Path().c_str(), 1);
    StartBlinkshot(App);
  }

  TTrayIcon& Icon() { return *Form1->CoolTrayIcon1; }

  TMenuWindow& OpenTrayMenu() {
    Host.RightClickTrayIcon(Icon(), IconPoint);
    return Form1->PopupMenu1->Level(1);
  }

  // A right click on the icon, then a click on item in the menu.
  void Choose(TMenuItem& item) {
    TMenuWindow& menu = OpenTrayMenu();
    const TRect rect = menu.ItemRect(item);
    Host.Advance(1000);  // never the second press of a double click
    Host.Click(menu, (rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
  }

  std::set<std::string> VisibleControls() const {
    std::set<std::string> names;
    for (const TControl* control : Form1->Controls())
      if (control->Visible()) names.insert(control->Name);
    return names;
  }

  bool Shown() const { return Host.IsShowing(*Form1) && Host.HasTaskbarButton(*Form1); }
  bool Hidden() const { return !Host.IsShowing(*Form1) && !Host.HasTaskbarButton(*Form1); }

  TTempFolder Folder;
  TTestHost Host;
  TApplication App{Host};
};

TEST_F(TrayTest, IconShowsFromStartWithItsTooltip) {
  const std::vector<TTrayIconState> icons = Host.TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].Icon, "blinkshot");
  EXPECT_EQ(icons[0].ToolTip, "Blinkshot");
  EXPECT_TRUE(icons[0].Visible);
}

// The title band stays at the top as a bold band, above three items with pictures; the menu is
// as wide as "Show/Hide window" needs and opens inside the screen above the panel.
TEST_F(TrayTest, RightClickOpensTheThemedMenuWithItsTitleBand) {
  TMenuWindow& menu = OpenTrayMenu();
  ASSERT_TRUE(Host.IsShowing(menu));
  EXPECT_EQ(menu.ShownItems(), (std::vector<TMenuItem*>{Form1->N1, Form1->ShowHidewindow1, Form1->About1, Form1->Exit1}));
  for (TMenuItem* item : menu.ShownItems()) EXPECT_EQ(menu.ItemRect(*item).Height(), 21) << item->Name;
  EXPECT_EQ(menu.ItemRect(*Form1->N1).Top, 1);
  const TPoint origin = Host.WindowOrigin(menu);
  EXPECT_EQ(origin.X + menu.ClientWidth(), std::min(IconPoint.X + menu.ClientWidth(), Host.Desktop.Right));
  EXPECT_EQ(origin.Y + menu.ClientHeight(), Host.Desktop.Bottom);
  EXPECT_EQ(Host.ScreenPixel(menu, 2, 2), SeparatorBackgroundColor);
  EXPECT_EQ(Host.ScreenPixel(menu, 2, 1 + 21 + 1), GutterColor);
}

TEST_F(TrayTest, TwoDoubleClicksHideThenShowTheSameScreenUnchanged) {
  Host.ClickControl(*Form1->KX_Button8);  // the instructions
  const std::set<std::string> screen = VisibleControls();
  const TBitmap before = GrabScreen(Host, *Form1, {0, 0, 822, 606});
  const TPoint origin = Host.WindowOrigin(*Form1);
  Host.DoubleClickTrayIcon(Icon());
  EXPECT_TRUE(Hidden());
  EXPECT_TRUE(Host.TrayIcons()[0].Visible);
  Host.Advance(1000);
  Host.DoubleClickTrayIcon(Icon());
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Host.WindowOrigin(*Form1), origin);
  EXPECT_EQ(VisibleControls(), screen);
  EXPECT_TRUE(ScreenShows(Host, *Form1, {0, 0, 822, 606}, before));
}

TEST_F(TrayTest, ASingleClickDoesNothing) {
  Host.ClickTrayIcon(Icon());
  Host.Advance(1000);
  Host.ClickTrayIcon(Icon());
  EXPECT_TRUE(Shown());
}

TEST_F(TrayTest, ShowHideWindowInTheMenuHidesAndShows) {
  Choose(*Form1->ShowHidewindow1);
  EXPECT_TRUE(Hidden());
  EXPECT_FALSE(Form1->PopupMenu1->IsOpen());
  Choose(*Form1->ShowHidewindow1);
  EXPECT_TRUE(Shown());
}

TEST_F(TrayTest, MinimiseHidesToTheIconAndADoubleClickBringsItBackNormal) {
  Host.ClickMinimizeBox(*Form1);
  EXPECT_TRUE(Hidden());
  EXPECT_TRUE(Host.TrayIcons()[0].Visible);
  Host.DoubleClickTrayIcon(Icon());
  EXPECT_TRUE(Shown());
  EXPECT_FALSE(Host.IsMinimized(*Form1));
  EXPECT_EQ(Form1->WindowState(), wsNormal);
}

// Hidden with no notification area, the window could never be brought back; so minimising stays
// an ordinary minimise until a tray appears.
TEST_F(TrayTest, WithoutATrayMinimiseKeepsTheWindowReachable) {
  Host.TrayAvailable = false;
  Host.ClickMinimizeBox(*Form1);
  EXPECT_TRUE(Host.IsMinimized(*Form1));
  EXPECT_TRUE(Shown());
  Form1->Restore();
  Host.TrayAvailable = true;
  Host.ClickMinimizeBox(*Form1);
  EXPECT_TRUE(Hidden());
}

// The menu works over the modal about window: "About" does nothing then, and the others work.
TEST_F(TrayTest, MenuWorksOverTheAboutWindowWhereAboutDoesNothing) {
  int showings = 0;
  Host.ModalDriver = [&](TForm& about) {
    ++showings;
    Choose(*Form1->About1);
    EXPECT_TRUE(Host.IsShowing(about));
    Choose(*Form1->ShowHidewindow1);
    EXPECT_TRUE(Hidden());
    Host.Advance(1000);
    Host.DoubleClickTrayIcon(Icon());
    EXPECT_TRUE(Shown());
    about.Close();
  };
  Choose(*Form1->About1);
  EXPECT_EQ(showings, 1);
  EXPECT_FALSE(FormAbout->Visible());
  EXPECT_TRUE(Host.MessageBoxes.empty());
}

TEST_F(TrayTest, ExitInTheMenuDuringAGameEndsTheProgramWithoutAScore) {
  Host.ClickControl(*Form1->KX_Button3);
  ClickBlock(Host);
  Host.Advance(1500);
  Choose(*Form1->Exit1);
  EXPECT_TRUE(Host.LoopQuit);
  TRegistry store;
  EXPECT_FALSE(store.OpenKey(ScoresKey, false) && !store.GetValueNames().empty());
}

}  // namespace
