// The program as assistive technologies and the keyboard meet it: the accessible tree of every
// screen and window, actions that take the same guards as clicks, the changes announced, and
// the focus that Tab moves among the buttons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "about/KX_About.h"
#include "game/Unit1.h"
#include "kit/KX_Button.h"
#include "kit/KX_Color.h"
#include "platform/TApplication.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TMemo.h"
#include "platform/menu/TMenuItem.h"
#include "platform/menu/TMenuWindow.h"
#include "platform/controls/TPaintBox.h"
#include "platform/controls/TPngSpeedButton.h"
#include "platform/menu/TPopupMenu.h"
#include "platform/TTimer.h"
#include "platform/test/TTestHost.h"
#include "tests/support/TempFolder.h"
#include "tools/GameDriver.h"

namespace {

constexpr TAccessibleStates Shown = asVisible | asShowing | asEnabled;
constexpr TAccessibleStates Button = Shown | asFocusable;

// One child of a form's tree as assistive technologies read it.
struct TNode {
  TAccessibleRole Role;
  std::string Name;
  TAccessibleStates States;
  TRect Rect;  // client pixels
  friend bool operator==(const TNode&, const TNode&) = default;
};

void PrintTo(const TNode& node, std::ostream* out) {
  *out << "{role " << int(node.Role) << ", \"" << node.Name << "\", states " << int(node.States) << ", "
       << node.Rect.Left << "," << node.Rect.Top << " " << node.Rect.Width() << "x" << node.Rect.Height() << "}";
}

std::vector<TNode> Tree(const TForm& form) {
  std::vector<TNode> nodes;
  for (const TControl* control : form.AccessibleChildren())
    nodes.push_back({control->AccessibleRole(), control->AccessibleName(), control->AccessibleStates(),
                     control->BoundsRect()});
  return nodes;
}

class AccessibilityTest : public ::testing::Test {
protected:
  TTempFolder Folder;
  TTestHost Host;
  TApplication App{Host};

  AccessibilityTest() {
    setenv("XDG_DATA_HOME", Folder.Path().c_str(), 1);
    StartBlinkshot(App);
  }

  std::vector<TAccessibleNote> Notes(const std::vector<std::pair<std::string, TAccessibleEvent>>& events) const {
    std::vector<TAccessibleNote> notes;
    for (const auto& [name, event] : events) notes.push_back({Form1, name, event});
    return notes;
  }
};

// Every screen of the main window, reached by pressing buttons through their actions. The block
// is in no tree, during the game or after it. The instructions reach a reader whole, every line
// as the box draws it.
TEST_F(AccessibilityTest, EveryScreenHasItsTree) {
  struct TScreen {
    const char* Name;
    std::function<void()> Reach;
    std::vector<TNode> Expected;
  };
  const TScreen screens[] = {
      {"title",
       [] {},
       {{arPushButton, "START!", Button, Bounds(16, 552, 129, 41)},
        {arPushButton, "Scores", Button, Bounds(160, 552, 129, 41)},
        {arPushButton, "About", Button, Bounds(536, 552, 129, 41)},
        {arPushButton, "Exit", Button, Bounds(680, 552, 129, 41)},
        {arPushButton, "Instructions", Button, Bounds(304, 552, 129, 41)},
        {arStaticText, "Blinkshot", Shown, Bounds(104, 184, 641, 153)}}},
      {"instructions",
       [this] { Host.DoAccessibleAction(*Form1->KX_Button8); },
       {{arPushButton, "Back", Button, Bounds(352, 480, 113, 33)},
        {arReadOnlyText, Form1->Memo1->Text(), Shown, Bounds(256, 144, 305, 313)}}},
      {"game",
       [this] {
         Host.DoAccessibleAction(*Form1->KX_Button7);
         StartGame(Host, 3);
       },
       {}},
      {"time's up",
       [this] { Host.Advance(15000); },
       {{arStaticText, "3", Shown, Bounds(160, 119, 489, 257)},
        {arStaticText, "Time’s up!", Shown, Bounds(160, 176, 505, 153)},
        {arPushButton, "Continue", Button, Bounds(296, 351, 225, 57)}}},
      {"graph",
       [this] {
         Host.Advance(ContinueGuard);
         Host.DoAccessibleAction(*Form1->KX_Button2);
       },
       {{arChart, "Score graph", Shown, Bounds(168, 112, 489, 361)},
        {arPushButton, "Back", Button, Bounds(352, 480, 113, 33)},
        {arStaticText, "Average score: 3", Shown, Bounds(168, 96, 0, 0)}}},
  };
  for (const TScreen& screen : screens) {
    SCOPED_TRACE(screen.Name);
    screen.Reach();
    std::vector<TNode> tree = Tree(*Form1);
    // The average's label takes the size of its text, which the font decides.
    for (TNode& node : tree)
      if (node.Name.starts_with("Average")) node.Rect = Bounds(node.Rect.Left, node.Rect.Top, 0, 0);
    EXPECT_EQ(tree, screen.Expected);
  }
  EXPECT_EQ(Form1->AccessibleRole(), arFrame);
}

TEST_F(AccessibilityTest, AboutWindowAndTrayMenuHaveTheirTrees) {
  std::vector<TNode> about;
  Host.ModalDriver = [&](TForm& form) {
    about = Tree(form);
    form.Close();
  };
  Host.DoAccessibleAction(*Form1->KX_Button5);
  EXPECT_EQ(FormAbout->AccessibleRole(), arDialog);
  const std::vector<TNode> expectedAbout = {
      {arPushButton, "This is REALLY important!", asVisible | asShowing, Bounds(168, 8, 49, 25)},
      {arStaticText, "Blinkshot", Shown, FormAbout->Label1->BoundsRect()},
      {arStaticText, "Version 1.0", Shown, FormAbout->Label3->BoundsRect()},
      {arStaticText, FormAbout->Label2->Caption(), Shown, FormAbout->Label2->BoundsRect()},
      {arPushButton, "Visit website", Button, Bounds(8, 80, 113, 25)},
      {arPushButton, "Close", Button, Bounds(128, 80, 89, 25)}};
  EXPECT_EQ(about, expectedAbout);

  Host.RightClickTrayIcon(*Form1->CoolTrayIcon1, {1880, 1060});
  TMenuWindow& menu = Form1->PopupMenu1->Level(1);
  EXPECT_EQ(menu.AccessibleRole(), arMenu);
  std::vector<std::string> names;
  std::vector<TAccessibleRole> roles;
  for (const TControl* item : menu.AccessibleChildren()) {
    names.push_back(item->AccessibleName());
    roles.push_back(item->AccessibleRole());
    EXPECT_EQ(item->BoundsRect(), menu.ItemRect(*menu.ShownItems()[names.size() - 1]));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Blinkshot v1.0", "Show/Hide window", "About", "Exit"}));
  EXPECT_EQ(roles, (std::vector<TAccessibleRole>{arStaticText, arMenuItem, arMenuItem, arMenuItem}));

  // The menu item's action runs the item: "About" opens the about window.
  bool aboutOpened = false;
  Host.ModalDriver = [&](TForm& form) {
    aboutOpened = true;
    form.Close();
  };
  EXPECT_TRUE(Host.DoAccessibleAction(*menu.AccessibleChildren()[2]));
  EXPECT_TRUE(aboutOpened);
  EXPECT_FALSE(Form1->PopupMenu1->IsOpen());
}

// An action is a click: refused while the about window is modal, by the 400 ms guard after time
// is up, and by a hidden or disabled button.
TEST_F(AccessibilityTest, ActionsTakeTheGuardsOfAClick) {
  bool scoresTaken = true;
  bool closeTaken = false;
  Host.ModalDriver = [&](TForm&) {
    scoresTaken = Host.DoAccessibleAction(*Form1->KX_Button4);
    closeTaken = Host.DoAccessibleAction(*FormAbout->KX_Button2);
  };
  Host.DoAccessibleAction(*Form1->KX_Button5);
  EXPECT_FALSE(scoresTaken);
  EXPECT_TRUE(closeTaken);
  EXPECT_FALSE(FormAbout->Visible());
  EXPECT_TRUE(Form1->KX_Button3->Visible());

  EXPECT_FALSE(Host.DoAccessibleAction(*Form1->KX_Button7));  // "Back" is hidden on the title screen
  EXPECT_FALSE(Host.DoAccessibleAction(*FormAbout->PngSpeedButton1));  // disabled

  EXPECT_TRUE(Host.DoAccessibleAction(*Form1->KX_Button3));
  ClickBlock(Host);
  Host.Advance(15000);
  Host.Advance(ContinueGuard - 1);
  Host.DoAccessibleAction(*Form1->KX_Button2);
  EXPECT_TRUE(Form1->KX_Button2->Visible());
  Host.Advance(1);
  Host.DoAccessibleAction(*Form1->KX_Button2);
  EXPECT_TRUE(Form1->PaintBox1->Visible());
}

// A screen change is told control by control; the game's ticks and the block are not, and at
// time's up the news is the time's-up screen with the new score.
TEST_F(AccessibilityTest, ScreenChangesAndTimesUpAreAnnounced) {
  Host.AccessibleNotes.clear();
  Host.DoAccessibleAction(*Form1->KX_Button3);
  EXPECT_EQ(Host.AccessibleNotes, Notes({{"Label2", aeHide},
                                         {"KX_Button3", aeHide},
                                         {"KX_Button4", aeHide},
                                         {"KX_Button5", aeHide},
                                         {"KX_Button6", aeHide},
                                         {"KX_Button8", aeHide}}));

  Host.AccessibleNotes.clear();
  ClickBlock(Host);
  Host.Advance(14999);
  EXPECT_EQ(Host.AccessibleNotes, Notes({}));
  // The countdown can still be read.
  EXPECT_EQ(Form1->AccessibleDescription(), "1");
  Host.Advance(1);
  // The score is written before it shows, so it is heard with the screen.
  EXPECT_EQ(Host.AccessibleNotes, Notes({{"Label1", aeShow}, {"Label4", aeShow}, {"KX_Button2", aeShow}}));
  EXPECT_EQ(Form1->Label4->AccessibleName(), "1");
  EXPECT_EQ(Form1->AccessibleDescription(), "");

  Host.AccessibleNotes.clear();
  Host.Advance(ContinueGuard);
  Host.DoAccessibleAction(*Form1->KX_Button2);
  EXPECT_EQ(Host.AccessibleNotes, Notes({{"Label1", aeHide},
                                         {"Label4", aeHide},
                                         {"KX_Button2", aeHide},
                                         {"PaintBox1", aeShow},
                                         {"Label3", aeShow},
                                         {"KX_Button7", aeShow},
                                         {"Label3", aeNameChange},
                                         {"PaintBox1", aeDescriptionChange}}));
}

// Tab and Shift+Tab go round the shown buttons in stacking order, passing the title; Enter and
// Space press the focused one. A button that hides takes the focus with it, and Enter falls back
// to the screen's main button.
TEST_F(AccessibilityTest, TabMovesAFocusThatEnterPresses) {
  const auto focusedName = [] {
    const TControl* focused = Form1->FocusedControl();
    return focused != nullptr ? focused->AccessibleName() : std::string("none");
  };
  EXPECT_EQ(focusedName(), "none");
  std::vector<std::string> order;
  for (int i = 0; i < 6; ++i) {
    Host.PressKey(*Form1, VK_TAB);
    order.push_back(focusedName());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"START!", "Scores", "About", "Exit", "Instructions", "START!"}));
  Host.PressKey(*Form1, VK_TAB, ssShift);
  EXPECT_EQ(focusedName(), "Instructions");
  Host.PressKey(*Form1, VK_TAB, ssShift);
  EXPECT_EQ(focusedName(), "Exit");
  EXPECT_TRUE(Form1->KX_Button6->AccessibleStates() & asFocused);

  Host.AccessibleNotes.clear();
  Host.PressKey(*Form1, VK_TAB);
  Host.PressKey(*Form1, VK_SPACE);  // "Instructions"
  EXPECT_TRUE(Form1->Memo1->Visible());
  EXPECT_EQ(Host.AccessibleNotes.front(), (TAccessibleNote{Form1, "KX_Button8", aeFocus}));
  EXPECT_EQ(focusedName(), "none");
  Host.PressKey(*Form1, VK_RETURN);  // the screen's main button, "Back"
  EXPECT_TRUE(Form1->KX_Button3->Visible());
}

// The about window has its own focus; Tab passes the disabled picture button.
TEST_F(AccessibilityTest, AboutWindowButtonsAreReachedByTab) {
  std::vector<std::string> order;
  Host.ModalDriver = [&](TForm& about) {
    for (int i = 0; i < 4; ++i) {
      Host.PressKey(about, VK_TAB);
      order.push_back(about.FocusedControl()->AccessibleName());
    }
    Host.PressKey(about, VK_RETURN);  // "Close"
  };
  Host.PressKey(*Form1, VK_TAB);
  Host.PressKey(*Form1, VK_TAB);
  Host.PressKey(*Form1, VK_TAB);
  Host.PressKey(*Form1, VK_RETURN);  // "About"
  EXPECT_EQ(order, (std::vector<std::string>{"Visit website", "Close", "Visit website", "Close"}));
  EXPECT_FALSE(FormAbout->Visible());
  EXPECT_TRUE(Host.OpenedUrls.empty());
}

// The cue is a dotted rectangle three pixels inside the button, in its caption colour, and it
// leaves every other pixel as it was; with the focus gone the button is as before, pixel for pixel.
TEST_F(AccessibilityTest, FocusCueIsDrawnOnlyWhileTabHasFocusThere) {
  const TKX_Button& start = *Form1->KX_Button3;
  const TBitmap before = Host.Screen(*Form1);
  Host.PressKey(*Form1, VK_TAB);
  const TBitmap focused = Host.Screen(*Form1);
  const TRect cue = start.BoundsRect();
  int dots = 0;
  for (int y = 0; y < before.Height; ++y) {
    for (int x = 0; x < before.Width; ++x) {
      const bool changed = before.Row(y)[x] != focused.Row(y)[x];
      if (!changed) continue;
      const bool onOutline = (x == cue.Left + 3 || x == cue.Right - 4 || y == cue.Top + 3 || y == cue.Bottom - 4) &&
                             x >= cue.Left + 3 && x <= cue.Right - 4 && y >= cue.Top + 3 && y <= cue.Bottom - 4;
      ASSERT_TRUE(onOutline) << x << "," << y;
      EXPECT_EQ(Host.ScreenPixel(*Form1, x, y), FontColor);
      ++dots;
    }
  }
  // Every other pixel of the outline, bar those whose face already had the caption's colour.
  const int outline = 2 * (cue.Width() - 7) + 2 * (cue.Height() - 7);
  EXPECT_GT(dots, outline / 2 - 8);
  EXPECT_LE(dots, outline / 2);

  Host.PressKey(*Form1, VK_TAB);
  for (int y = start.Top(); y < start.Top() + start.Height(); ++y)
    for (int x = start.Left(); x < start.Left() + start.Width(); ++x)
      ASSERT_EQ(before.Row(y)[x], Host.Screen(*Form1).Row(y)[x]) << x << "," << y;
}

// Someone who only uses the mouse never sees a focus.
TEST_F(AccessibilityTest, MouseClicksGiveNoFocus) {
  Host.ClickControl(*Form1->KX_Button4);
  Host.ClickControl(*Form1->KX_Button7);
  EXPECT_EQ(Form1->FocusedControl(), nullptr);
}

}  // namespace
