// Popup menus and the windows that show them: the item tree, measuring and painting through the
// items' handlers on fresh canvases, the highlight by pointer and keys, choosing, closing,
// sub-menus, separators that hide themselves, and the plain look of items without handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SystemColors.h"
#include "platform/SystemFonts.h"
#include "platform/TCanvas.h"
#include "platform/controls/TImageList.h"
#include "platform/controls/TPaintBox.h"
#include "platform/menu/TMenuItem.h"
#include "platform/menu/TMenuWindow.h"
#include "platform/menu/TPopupMenu.h"
#include "platform/menu/TShortCut.h"
#include "tests/support/TestApp.h"

namespace {

TEST(ShortCutToText, WritesModifiersFirstThenTheKeyName) {
  struct Case {
    TShortCut shortCut;
    std::string expected;
  };
  const Case cases[] = {
      {0, ""},
      {ShortCut('S', ssCtrl), "Ctrl+S"},
      {ShortCut('7', 0), "7"},
      {ShortCut(VK_F1 + 11, ssShift | ssCtrl), "Shift+Ctrl+F12"},
      {ShortCut(VK_RETURN, ssAlt), "Alt+Enter"},
      {ShortCut(VK_DELETE, ssShift | ssAlt), "Shift+Alt+Del"},
      {ShortCut(VK_PRIOR, 0), "PgUp"},
      {ShortCut(0xE5, ssCtrl), ""},  // a key without a name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(ShortCutToText(c.shortCut), c.expected);
  }
}

// One call of an item's measure or paint handler, with the canvas as the handler found it.
struct TCall {
  std::string Item;
  TRect Rect;
  bool Selected = false;
  TFont Font;
  TPen Pen;
  TBrush Brush;
  TRect Clip;
};

class PopupMenuTest : public ::testing::Test {
protected:
  PopupMenuTest() {
    Menu.OwnerDraw = true;
    Menu.AutoLineReduction = maManual;
  }

  // An item of the main form under parent, with handlers that log their calls and ask for
  // width x height.
  TMenuItem& AddItem(TMenuItem& parent, const std::string& caption, int width = 80, int height = 20) {
    TMenuItem& item = Main.CreateComponent<TMenuItem>();
    item.Caption = caption;
    item.Name = caption;
    item.OnMeasureItem = [this, &item, width, height](TObject*, TCanvas& canvas, int& w, int& h) {
      Measures.push_back({item.Name, {}, false, canvas.Font, canvas.Pen, canvas.Brush, {}});
      w = width;
      h = height;
      // Left behind on purpose: the next call must not see any of it.
      canvas.Font.Bold = true;
      canvas.Font.Name = "Segoe UI";
    };
    item.OnDrawItem = [this, &item](TObject*, TCanvas& canvas, const TRect& rect, bool selected) {
      Draws.push_back({item.Name, rect, selected, canvas.Font, canvas.Pen, canvas.Brush, canvas.ClipRect()});
      canvas.Brush.Color = selected ? 0x00112233 : 0x00445566;
      canvas.FillRect(rect);
      canvas.Font.Bold = true;
      canvas.Pen.Style = psClear;
      canvas.Brush.Style = bsClear;
      canvas.RemoveClipRegion();
    };
    item.OnClick = [this, &item](TObject*) {
      Chosen.push_back(item.Name);
      EXPECT_FALSE(Menu.IsOpen()) << "the menu closes before the command runs";
    };
    parent.Add(item);
    return item;
  }

  TMenuItem& AddSeparator(TMenuItem& parent, const std::string& name) {
    TMenuItem& item = AddItem(parent, "-", 10, 6);
    item.Name = name;
    return item;
  }

  // The four items the tests mostly use: Open, a separator, a disabled Save, Quit.
  void AddFileItems() {
    AddItem(Menu.Items(), "Open");
    AddSeparator(Menu.Items(), "line");
    AddItem(Menu.Items(), "Save").Enabled = false;
    AddItem(Menu.Items(), "Quit", 120, 24);
  }

  // As the desktop would: the menu opens inside a handler, and paints when the loop is idle.
  void Open(int x, int y) {
    Menu.Popup(x, y);
    Test.Host.ProcessPendingPaints();
  }

  TMenuWindow& Level(int depth) { return Menu.Level(depth); }

  TPoint Middle(TMenuWindow& window, const std::string& name) {
    for (TMenuItem* item : window.ShownItems()) {
      if (item->Name != name) continue;
      const TRect rect = window.ItemRect(*item);
      return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
    }
    ADD_FAILURE() << name << " is not shown";
    return {};
  }

  void MoveTo(TMenuWindow& window, const std::string& name) {
    const TPoint at = Middle(window, name);
    Test.Host.MoveMouse(window, at.X, at.Y);
  }

  void ClickOn(TMenuWindow& window, const std::string& name) {
    const TPoint at = Middle(window, name);
    Test.Host.Advance(1000);  // never the second press of a double click
    Test.Host.Click(window, at.X, at.Y);
  }

  std::string SelectedName(TMenuWindow& window) {
    return window.Selected() != nullptr ? window.Selected()->Name : std::string("(none)");
  }

  std::vector<std::string> Names(const std::vector<TCall>& calls) {
    std::vector<std::string> names;
    for (const TCall& call : calls) names.push_back(call.Item + (call.Selected ? "*" : ""));
    return names;
  }

  TTestApp Test;
  TForm& Main = Test.MakeForm(400, 300);
  TPopupMenu& Menu = Main.CreateComponent<TPopupMenu>();
  std::vector<TCall> Measures;
  std::vector<TCall> Draws;
  std::vector<std::string> Chosen;
};

TEST_F(PopupMenuTest, ItemsFindTheNearestImages) {
  TImageList& menuImages = Main.CreateComponent<TImageList>();
  TImageList& subImages = Main.CreateComponent<TImageList>();
  Menu.Images = &menuImages;
  TMenuItem& top = AddItem(Menu.Items(), "top");
  TMenuItem& middle = AddItem(top, "middle");
  TMenuItem& deep = AddItem(middle, "deep");
  EXPECT_EQ(top.GetImageList(), &menuImages);
  EXPECT_EQ(deep.GetImageList(), &menuImages);
  top.SubMenuImages = &subImages;
  EXPECT_EQ(top.GetImageList(), &menuImages);  // its own sub-menu images are for its children
  EXPECT_EQ(middle.GetImageList(), &subImages);
  EXPECT_EQ(deep.GetImageList(), &subImages);

  TMenuItem& loose = Main.CreateComponent<TMenuItem>();
  EXPECT_EQ(loose.GetImageList(), nullptr);
  middle.Add(loose);
  EXPECT_EQ(loose.GetImageList(), &subImages);
  top.Add(loose);  // moved, not copied
  EXPECT_EQ(middle.Count(), 1);
  EXPECT_EQ(loose.Parent(), &top);
}

// Items and menus have their own owners and may go in either order.
TEST_F(PopupMenuTest, ItemsAndParentsMayBeDestroyedInEitherOrder) {
  TMenuItem& item = AddItem(Menu.Items(), "early");
  {
    TPopupMenu transient(nullptr);
    transient.Items().Add(item);
  }
  EXPECT_EQ(item.Parent(), nullptr);
  {
    TMenuItem child(nullptr);
    item.Add(child);
  }
  EXPECT_EQ(item.Count(), 0);
  // The form destroys its newest component first: this open menu, then the older item in it.
  TPopupMenu& later = Main.CreateComponent<TPopupMenu>();
  later.OwnerDraw = true;
  later.Items().Add(item);
  later.Popup(100, 100);
  EXPECT_TRUE(later.IsOpen());
}

TEST_F(PopupMenuTest, MeasuresEveryVisibleItemInTheMenuFontAndTakesTheWidest) {
  AddFileItems();
  AddItem(Menu.Items(), "Hidden", 500, 30).Visible = false;
  Open(300, 200);
  TMenuWindow& window = Level(1);
  EXPECT_EQ(Names(Measures), (std::vector<std::string>{"Open", "line", "Save", "Quit"}));
  for (const TCall& call : Measures) {
    SCOPED_TRACE(call.Item);
    EXPECT_EQ(call.Font, SystemMenuFont());
  }
  // A one pixel frame round items as wide as the widest and as high as each asked.
  EXPECT_EQ(window.ClientWidth(), 120 + 2);
  EXPECT_EQ(window.ClientHeight(), 20 + 6 + 20 + 24 + 2);
  const int tops[] = {1, 21, 27, 47};
  for (std::size_t i = 0; i < window.ShownItems().size(); ++i)
    EXPECT_EQ(window.ItemRect(*window.ShownItems()[i]).Top, tops[i]);
  EXPECT_EQ(Test.Host.WindowOrigin(window), (TPoint{300, 200}));
}

TEST_F(PopupMenuTest, MenuFontIsTahomaElevenWhoseBoldLineIsThirteenHigh) {
  TBitmap scratch(1, 1);
  TCanvas canvas(scratch);
  canvas.Font = SystemMenuFont();
  canvas.Font.Bold = true;
  TRect rect{0, 0, 0, 0};
  EXPECT_EQ(canvas.Font.Name, "Tahoma");
  EXPECT_EQ(canvas.Font.Height, 11);
  EXPECT_EQ(canvas.DrawText("Show/Hide window", rect, DT_CALCRECT | DT_EXTERNALLEADING), 13);
}

// Each call finds the canvas as the menu prepared it, whatever the call before left behind.
TEST_F(PopupMenuTest, DrawsEveryItemOverTheFullInnerWidthOnAFreshCanvas) {
  AddFileItems();
  Open(300, 200);
  ASSERT_EQ(Names(Draws), (std::vector<std::string>{"Open", "line", "Save", "Quit"}));
  const int heights[] = {20, 6, 20, 24};
  for (std::size_t i = 0; i < Draws.size(); ++i) {
    const TCall& call = Draws[i];
    SCOPED_TRACE(call.Item);
    EXPECT_EQ(call.Rect, (TRect{0, 0, 120, heights[i]}));
    EXPECT_EQ(call.Clip, call.Rect);
    EXPECT_EQ(call.Font, SystemMenuFont());
    EXPECT_EQ(call.Pen.Style, psSolid);
    EXPECT_EQ(call.Brush.Style, bsSolid);
  }
  // What the handlers painted, inside the frame.
  TMenuWindow& window = Level(1);
  EXPECT_EQ(Test.Host.ScreenPixel(window, 0, 0), SystemColorValue(16));
  EXPECT_EQ(Test.Host.ScreenPixel(window, 1, 1), 0x00445566);
  EXPECT_EQ(Test.Host.ScreenPixel(window, 120, 70), 0x00445566);
  EXPECT_EQ(Test.Host.ScreenPixel(window, 121, 70), SystemColorValue(16));
}

TEST_F(PopupMenuTest, PointerHighlightsItemsAndRepaintsOnlyTheTwoThatChange) {
  AddFileItems();
  Open(300, 200);
  TMenuWindow& window = Level(1);
  Draws.clear();
  MoveTo(window, "Open");
  EXPECT_EQ(Names(Draws), (std::vector<std::string>{"Open*"}));
  EXPECT_EQ(Test.Host.ScreenPixel(window, 5, 5), 0x00112233);  // on the screen at once
  MoveTo(window, "Open");  // no change, no paint
  MoveTo(window, "Save");  // disabled items take the pointer's highlight too
  MoveTo(window, "line");  // separators never do
  EXPECT_EQ(Names(Draws), (std::vector<std::string>{"Open*", "Open", "Save*", "Save"}));
  EXPECT_EQ(SelectedName(window), "(none)");
}

// As on every menu of the desktop, the highlight goes with the pointer: off the menu and on its
// frame nothing is lit.
TEST_F(PopupMenuTest, PointerLeavingTheItemsTakesTheHighlightAway) {
  AddFileItems();
  Open(300, 200);
  TMenuWindow& window = Level(1);
  for (const TPoint away : {TPoint{-30, 10}, TPoint{60, 400}, TPoint{0, 5}}) {
    SCOPED_TRACE(testing::Message() << away.X << "," << away.Y);
    MoveTo(window, "Open");
    ASSERT_EQ(SelectedName(window), "Open");
    Draws.clear();
    Test.Host.MoveMouse(window, away.X, away.Y);
    EXPECT_EQ(SelectedName(window), "(none)");
    EXPECT_EQ(Names(Draws), (std::vector<std::string>{"Open"}));
  }
}

TEST_F(PopupMenuTest, ArrowKeysSkipSeparatorsAndDisabledItemsAndWrapRound) {
  AddFileItems();
  Open(300, 200);
  TMenuWindow& window = Level(1);
  struct Step {
    TVirtualKey key;
    const char* selected;
  };
  const Step steps[] = {{VK_DOWN, "Open"}, {VK_DOWN, "Quit"}, {VK_DOWN, "Open"},
                        {VK_UP, "Quit"},   {VK_UP, "Open"},   {VK_LEFT, "Open"}};
  for (const Step& step : steps) {
    Test.Host.PressKey(window, step.key);
    EXPECT_EQ(SelectedName(window), step.selected);
  }
  Menu.CloseMenu();
  Open(300, 200);
  Test.Host.PressKey(window, VK_UP);  // from nothing highlighted, up starts at the bottom
  EXPECT_EQ(SelectedName(window), "Quit");
  Test.Host.PressKey(window, VK_RETURN);
  EXPECT_EQ(Chosen, (std::vector<std::string>{"Quit"}));
  EXPECT_FALSE(Test.Host.IsShowing(window));
}

TEST_F(PopupMenuTest, ClickRunsAnItemButNotASeparatorOrADisabledOne) {
  AddFileItems();
  Open(300, 200);
  TMenuWindow& window = Level(1);
  ClickOn(window, "line");
  ClickOn(window, "Save");
  EXPECT_TRUE(Menu.IsOpen());
  EXPECT_TRUE(Chosen.empty());
  ClickOn(window, "Open");
  EXPECT_EQ(Chosen, (std::vector<std::string>{"Open"}));
  EXPECT_FALSE(Test.Host.IsShowing(window));
}

TEST_F(PopupMenuTest, EscapeOrAClickElsewhereClosesWithoutRunningAnything) {
  int clicks = 0;
  TPaintBox& button = Main.CreateComponent<TPaintBox>();
  button.SetBounds(0, 0, 400, 300);
  button.OnClick = [&](TObject*) { ++clicks; };
  AddFileItems();
  Open(300, 200);
  Test.Host.PressKey(Level(1), VK_DOWN);
  Test.Host.PressKey(Level(1), VK_ESCAPE);
  EXPECT_FALSE(Menu.IsOpen());
  Open(300, 200);
  Test.Host.Click(Main, 10, 10);
  EXPECT_FALSE(Menu.IsOpen());
  EXPECT_EQ(clicks, 0);  // the press only closed the menu
  EXPECT_TRUE(Chosen.empty());
}

TEST_F(PopupMenuTest, OpensAtThePointerWhereItFitsOnTheScreen) {
  AddFileItems();
  struct Case {
    TPoint pointer;
    TPoint expected;
  };
  const Case cases[] = {
      {{300, 200}, {300, 200}},
      {{300, 1030}, {300, 1030 - 72}},  // no room below: above the pointer, not moved up
      {{1900, 200}, {1900 - 122, 200}},
      {{1900, 1060}, {1900 - 122, 1060 - 72}},
  };
  for (const Case& c : cases) {
    Open(c.pointer.X, c.pointer.Y);
    EXPECT_EQ(Test.Host.WindowOrigin(Level(1)), c.expected);
  }
}

// Automatic hides the separators at either end and beside another; manual, as the tray menu
// asks, shows them all.
TEST_F(PopupMenuTest, AutomaticLineReductionHidesRedundantSeparators) {
  AddSeparator(Menu.Items(), "first");
  AddItem(Menu.Items(), "Open");
  AddSeparator(Menu.Items(), "middle");
  AddSeparator(Menu.Items(), "double");
  AddItem(Menu.Items(), "Quit");
  AddSeparator(Menu.Items(), "last");
  Menu.AutoLineReduction = maAutomatic;
  Open(300, 200);
  EXPECT_EQ(Names(Measures), (std::vector<std::string>{"Open", "middle", "Quit"}));
  Measures.clear();
  Menu.AutoLineReduction = maManual;
  Open(300, 200);
  EXPECT_EQ(Names(Measures), (std::vector<std::string>{"first", "Open", "middle", "double", "Quit", "last"}));
}

class SubMenuTest : public PopupMenuTest {
protected:
  SubMenuTest() {
    AddItem(Menu.Items(), "Open");
    TMenuItem& recent = AddItem(Menu.Items(), "Recent");
    AddItem(recent, "a.txt", 60, 20);
    AddItem(recent, "b.txt", 60, 20);
    AddItem(Menu.Items(), "Quit");
  }
};

TEST_F(SubMenuTest, PointerOpensTheSubMenuBesideItsItemAndClosesItOnAnother) {
  Open(300, 200);
  TMenuWindow& top = Level(1);
  // The level leaves room on the right for the arrow of the item with a sub-menu.
  EXPECT_EQ(top.ClientWidth(), 80 + 12 + 2);
  MoveTo(top, "Recent");
  TMenuWindow& sub = Level(2);
  ASSERT_TRUE(Test.Host.IsShowing(sub));
  EXPECT_EQ(Test.Host.WindowOrigin(sub), (TPoint{300 + 94, 200 + 21 - 1}));
  EXPECT_EQ(SelectedName(sub), "(none)");
  MoveTo(sub, "b.txt");
  EXPECT_EQ(SelectedName(top), "Recent");  // the way there stays lit
  MoveTo(top, "Quit");
  EXPECT_FALSE(Test.Host.IsShowing(sub));
  MoveTo(top, "Recent");
  ClickOn(Level(2), "a.txt");
  EXPECT_EQ(Chosen, (std::vector<std::string>{"a.txt"}));
  EXPECT_FALSE(Menu.IsOpen());
  EXPECT_FALSE(Test.Host.IsShowing(sub));
}

// Off both menus, the sub-menu's highlight goes; the item it came from stays lit.
TEST_F(SubMenuTest, PointerLeavingKeepsOnlyTheWayToAnOpenSubMenuLit) {
  Open(300, 200);
  TMenuWindow& top = Level(1);
  MoveTo(top, "Recent");
  TMenuWindow& sub = Level(2);
  MoveTo(sub, "b.txt");
  Test.Host.MoveMouse(sub, 300, 200);
  EXPECT_EQ(SelectedName(sub), "(none)");
  EXPECT_EQ(SelectedName(top), "Recent");
  EXPECT_TRUE(Test.Host.IsShowing(sub));
}

// With the pointer grabbed, the desktop sends every move to the newest popup.
TEST_F(SubMenuTest, MovesOverTheMenuBeneathReachIt) {
  Open(300, 200);
  TMenuWindow& top = Level(1);
  MoveTo(top, "Recent");
  TMenuWindow& sub = Level(2);
  const TPoint quit = Middle(top, "Quit");
  const TPoint topOrigin = Test.Host.WindowOrigin(top);
  const TPoint subOrigin = Test.Host.WindowOrigin(sub);
  Test.Host.MoveMouse(sub, topOrigin.X + quit.X - subOrigin.X, topOrigin.Y + quit.Y - subOrigin.Y);
  EXPECT_EQ(SelectedName(top), "Quit");
  EXPECT_FALSE(Test.Host.IsShowing(sub));
}

TEST_F(SubMenuTest, KeysOpenAndLeaveSubMenusAndEscapeClosesOneLevel) {
  Open(300, 200);
  TMenuWindow& top = Level(1);
  Test.Host.PressKey(top, VK_DOWN);
  Test.Host.PressKey(top, VK_DOWN);
  Test.Host.PressKey(top, VK_RIGHT);
  TMenuWindow& sub = Level(2);
  EXPECT_EQ(SelectedName(sub), "a.txt");
  Test.Host.PressKey(sub, VK_LEFT);
  EXPECT_FALSE(Test.Host.IsShowing(sub));
  EXPECT_EQ(SelectedName(top), "Recent");
  Test.Host.PressKey(top, VK_RETURN);
  EXPECT_EQ(SelectedName(sub), "a.txt");
  Test.Host.PressKey(sub, VK_ESCAPE);
  EXPECT_FALSE(Test.Host.IsShowing(sub));
  EXPECT_TRUE(Test.Host.IsShowing(top));
  MoveTo(top, "Recent");  // the item opens its sub-menu again
  EXPECT_TRUE(Test.Host.IsShowing(sub));
  Test.Host.Click(Main, 10, 10);  // a press outside every level closes them all
  EXPECT_FALSE(Menu.IsOpen());
  EXPECT_FALSE(Test.Host.IsShowing(sub));
  EXPECT_TRUE(Chosen.empty());
}

TEST_F(SubMenuTest, SubMenuWithoutRoomOnTheRightOpensOnTheLeft) {
  Open(1920 - 94, 200);
  MoveTo(Level(1), "Recent");
  EXPECT_EQ(Test.Host.WindowOrigin(Level(2)).X, 1920 - 94 - 62);
}

// Without owner drawing, or for items without handlers, the menu paints its own classic look.
TEST_F(PopupMenuTest, ItemsWithoutHandlersGetThePlainLook) {
  TMenuItem& open = AddItem(Menu.Items(), "Open");
  AddSeparator(Menu.Items(), "line");
  AddItem(Menu.Items(), "Quit");
  Menu.OwnerDraw = false;
  Open(300, 200);
  EXPECT_TRUE(Measures.empty());
  EXPECT_TRUE(Draws.empty());
  TMenuWindow& window = Level(1);
  const TRect openRect = window.ItemRect(open);
  EXPECT_EQ(openRect.Height(), 20);  // a 13 pixel line with room for a picture
  const TRect lineRect = window.ItemRect(*window.ShownItems()[1]);
  EXPECT_EQ(lineRect.Height(), 7);
  const TColor menu = SystemColorValue(4);
  EXPECT_EQ(Test.Host.ScreenPixel(window, 2, openRect.Top + 1), menu);
  EXPECT_EQ(Test.Host.ScreenPixel(window, 2, lineRect.Top + 2), SystemColorValue(16));
  EXPECT_EQ(Test.Host.ScreenPixel(window, 2, lineRect.Top + 3), SystemColorValue(20));
  MoveTo(window, "Open");
  EXPECT_EQ(Test.Host.ScreenPixel(window, 2, openRect.Top + 1), SystemColorValue(13));
}

}  // namespace
