// The main window's notification-area icon played on the test host: its menu, hiding and
// showing the window, minimising to the icon, the menu over the about window, and a desktop
// without a notification area.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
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
  // With no notification area, hiding would lose the window: minimising is an ordinary minimise
  // until a tray comes, and hides the window to it from then on.
  void ExpectMinimiseOrdinaryUntilATrayComes() {
    Host.ClickMinimizeBox(*Form1);
    EXPECT_TRUE(Host.IsMinimized(*Form1));
    EXPECT_TRUE(Shown());
    Form1->Restore();
    Host.TrayAvailable = true;
    Host.ClickMinimizeBox(*Form1);
    EXPECT_TRUE(Hidden());
  }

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
// as wide as "Show/Hide window" needs and opens at the pointer, flipped to lie on the screen.
TEST_F(TrayTest, RightClickOpensTheThemedMenuWithItsTitleBand) {
  TMenuWindow& menu = OpenTrayMenu();
  ASSERT_TRUE(Host.IsShowing(menu));
  EXPECT_EQ(menu.ShownItems(), (std::vector<TMenuItem*>{Form1->N1, Form1->ShowHidewindow1, Form1->About1, Form1->Exit1}));
  for (TMenuItem* item : menu.ShownItems()) EXPECT_EQ(menu.ItemRect(*item).Height(), 21) << item->Name;
  EXPECT_EQ(menu.ItemRect(*Form1->N1).Top, 1);
  const TPoint origin = Host.WindowOrigin(menu);
  EXPECT_EQ(origin.X + menu.ClientWidth(), IconPoint.X);
  EXPECT_EQ(origin.Y + menu.ClientHeight(), IconPoint.Y);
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
  ExpectMinimiseOrdinaryUntilATrayComes();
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

// A minimised about window would leave the main window waiting on a window out of sight: each way
// the user reaches for the program brings it back in front, still modal.
TEST_F(TrayTest, AMinimisedAboutWindowComesBackThroughTheMainWindowAboutOrShowHide) {
  struct Way {
    const char* name;
    std::function<void()> reach;
  };
  const Way ways[] = {
      {"click on the main window", [&] { Host.ClickControl(*Form1->KX_Button5); }},
      {"About", [&] { Choose(*Form1->About1); }},
      {"Show/Hide window", [&] { Choose(*Form1->ShowHidewindow1); }},
      {"double click on the icon", [&] { Host.DoubleClickTrayIcon(Icon()); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    int showings = 0;
    Host.ModalDriver = [&](TForm& about) {
      ++showings;
      Host.ClickMinimizeBox(about);
      ASSERT_TRUE(Host.IsMinimized(about));
      Host.Advance(1000);
      way.reach();
      EXPECT_FALSE(Host.IsMinimized(about));
      EXPECT_EQ(Host.ActiveForm, &about);
      EXPECT_TRUE(Shown());
      EXPECT_EQ(App.ModalForm(), &about);
      about.Close();
    };
    Choose(*Form1->About1);
    Host.ModalDriver = nullptr;
    EXPECT_EQ(showings, 1);
    Host.Advance(1000);
  }
}

// Hidden to the icon, the window would be lost with the notification area: it comes back with its
// taskbar entry, and minimising stays an ordinary minimise until a tray is there again.
TEST_F(TrayTest, TheWindowComesBackWhenTheTrayGoesWhileItIsHidden) {
  Host.ClickMinimizeBox(*Form1);
  ASSERT_TRUE(Hidden());
  Host.Advance(5000);
  EXPECT_TRUE(Hidden());
  Host.TrayAvailable = false;
  Host.Advance(1000);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Form1->WindowState(), wsNormal);
  ExpectMinimiseOrdinaryUntilATrayComes();
}

// The watch on the notification area runs only while the window is hidden to it.
TEST_F(TrayTest, NothingWatchesTheTrayWhileTheWindowIsShown) {
  Host.DoubleClickTrayIcon(Icon());
  Host.Advance(1000);
  Host.DoubleClickTrayIcon(Icon());
  Host.Advance(1000);  // the buttons look once at where the pointer is
  const int wakeups = Host.Wakeups;
  Host.Advance(10000);
  EXPECT_EQ(Host.Wakeups, wakeups);
}

TEST_F(TrayTest, ExitInTheMenuDuringAGameEndsTheProgramWithoutAScore) {
  Host.ClickControl(*Form1->KX_Button3);
  ClickBlock(Host);
  Host.Advance(1500);
  Choose(*Form1->Exit1);
  EXPECT_TRUE(Host.LoopQuit);
  TRegistry store(ScoreStorePath());
  EXPECT_FALSE(store.OpenKey(ScoresKey, false) && !store.GetValueNames().empty());
}

}  // namespace
