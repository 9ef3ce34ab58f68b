// The kit's menu painter on the test host's menu windows: item sizes against the margins and
// the bold caption, and item pictures in every state against a model built from the rules
// (background, gutter, bands, frame, text, pictures and tick), pixel for pixel.
#include "kit/KX_Menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>

#include "kit/KX_Color.h"
#include "platform/SystemFonts.h"
#include "platform/TCanvas.h"
#include "platform/controls/TImageList.h"
#include "platform/menu/TMenuItem.h"
#include "platform/menu/TMenuWindow.h"
#include "platform/menu/TPopupMenu.h"
#include "tests/support/KitFaces.h"
#include "tests/support/ScreenGrab.h"
#include "tests/support/TestApp.h"

namespace {

// What an item is, as a menu's design would set it.
struct TItemSpec {
  // The defaults describe an enabled, unchecked item without shortcut or picture, so a case names
  // just what it changes. A caption of "-" makes a separator, and its Hint, if given, becomes the
  // title of a band.
  std::string Caption{};
  std::string Hint{};
  TShortCut ShortCut = 0;
  bool Enabled = true;
  bool Checked = false;
  int ImageIndex = -1;
  int Tag = 0;
};

// The palette entries the cases change; the rest keep their built-in values.
struct TPaletteSpec {
  int MarginX = 4;
  int MarginY = 2;
  bool NoVisualStyle = false;
  bool AlwaysHasGutter = true;
  int CheckedImageIndex = -1;
  bool NoDisabledIcon = false;
  bool ShowCheckedIcon = false;

  // Writes all seven entries, so a case never inherits one of them from the case before. The
  // fields that share a name with a palette global hide it here, hence the :: on those
  // assignments; without it a field would be assigned to itself. The built-in values have to be
  // written back afterwards.
  void Apply() const {
    MenuMarginX = MarginX;
    MenuMarginY = MarginY;
    ::NoVisualStyle = NoVisualStyle;
    ::AlwaysHasGutter = AlwaysHasGutter;
    ::CheckedImageIndex = CheckedImageIndex;
    ::NoDisabledIcon = NoDisabledIcon;
    ::ShowCheckedIcon = ShowCheckedIcon;
  }
};

// Widths of the texts in the menu font: a bold caption, a bold shortcut, a regular hint and a
// bold title.
struct TWidths {
  // Title and Hint measure the same text, once in bold and once in regular, since a separator
  // shows its Hint as a bold title and an ordinary item shows it as a regular second line.
  int Caption = 0;
  int ShortCut = 0;
  int Hint = 0;
  int Title = 0;
};

// The one-pixel bitmap is there just to have a canvas to measure on. Bold is set after the font is
// assigned, as the assignment would overwrite it.
int TextWidth(const std::string& text, bool bold) {
  TBitmap scratch(1, 1);
  TCanvas canvas(scratch);
  canvas.Font = SystemMenuFont();
  canvas.Font.Bold = bold;
  return canvas.TextWidth(text);
}

TWidths WidthsOf(const TItemSpec& item) {
  return {TextWidth(item.Caption, true), TextWidth(ShortCutToText(item.ShortCut), true), TextWidth(item.Hint, false),
          TextWidth(item.Hint, true)};
}

// Holds the application, a form and three pictures for the menu tests. A test makes a menu and its
// items with MakeItem, opens it through Show and compares the window's pixels or sizes. Changes to
// the palette have to come before Show where they should affect the item's size.
class KX_MenuTest : public ::testing::Test {
protected:
  KX_MenuTest() {
    // Three pictures, so 0 to 2 are valid indices; the cases use 5 as one past the end of the
    // list.
    for (const char* name : {"tray-show.png", "tray-about.png", "tray-exit.png"}) Images.AddPng(name);
  }
  // Runs also when an ASSERT leaves a test halfway, before the loop has put the palette back.
  // ShowCheckedIcon is reset apart because WriteBuiltInPalette does not touch it.
  ~KX_MenuTest() override {
    WriteBuiltInPalette();
    ShowCheckedIcon = false;
  }

  // The owner is a parameter of its own because it matters to the size: the menu's Tag counts as a
  // least width for items that the menu itself owns. The item joins the menu in either case.
  TMenuItem& MakeItem(TPopupMenu& menu, const TItemSpec& spec, TComponent& owner) {
    TMenuItem& item = owner.CreateComponent<TMenuItem>();
    item.Caption = spec.Caption;
    item.Hint = spec.Hint;
    item.ShortCut = spec.ShortCut;
    item.Enabled = spec.Enabled;
    item.Checked = spec.Checked;
    item.ImageIndex = spec.ImageIndex;
    item.Tag = spec.Tag;
    menu.Items().Add(item);
    return item;
  }

  // A themed menu of the main form holding item, opened; the item highlighted when asked.
  TMenuWindow& Show(TPopupMenu& menu, TMenuItem& item, bool selected = false) {
    // The theme is applied before the menu opens, so that the painter is in charge when the items
    // are measured. Paints wait in a queue, so they are run here before a caller reads pixels.
    // Level counts from 1, the menu's own window.
    ApplyMenuTheme(menu);
    menu.Popup(100, 100);
    Test.Host.ProcessPendingPaints();
    TMenuWindow& window = menu.Level(1);
    if (selected) {
      const TRect rect = window.ItemRect(item);
      // Two pixels inside the item's top left corner, clear of its neighbours; the highlight comes
      // from the mouse, as it would for a user.
      Test.Host.MoveMouse(window, rect.Left + 2, rect.Top + 2);
    }
    return window;
  }

  // Test comes first, as the form is made through it and the image list by the form. The
  // constructor's body can use Images because all members exist by then.
  TTestApp Test;
  TForm& Main = Test.MakeForm(400, 300);
  TImageList& Images = Main.CreateComponent<TImageList>();
};

// ---- Sizes ----

struct TMeasureCase {
  // One size check. Expected is a function of the text widths and not a fixed size, because the
  // widths depend on the system's menu font and are measured when the case runs.
  const char* Label;
  TItemSpec Item;
  bool WithImages = false;
  TPaletteSpec Palette;
  // Has an effect on the size only together with OwnedByMenu; the cases try the same Tag of 300
  // with and without it.
  int MenuTag = 0;
  bool OwnedByMenu = false;  // made at run time with the menu as owner
  TSize (*Expected)(const TWidths&);
};

// With the built-in palette the 34 is two side margins of 4 and the gutter of 26, and the 21 is a
// text line of 13 and four vertical margins of 2. A hint adds another 13, giving 34. With margins
// of 6 and 3 the sums become 12 + 26 wide and 13 + 12 high. A band's 14 is two margins and the
// separator leading of 6.
TEST_F(KX_MenuTest, MeasuresItemsAndSeparatorsFromTheMarginsAndTheirTexts) {
  const TItemSpec about{.Caption = "About"};
  const TItemSpec band{.Caption = "-", .Hint = "Blinkshot v1.0"};
  const TItemSpec line{.Caption = "-"};
  const TMeasureCase cases[] = {
      {"plain item: 21 high, 34 wider than its caption", about, false, {}, 0, false,
       [](const TWidths& w) { return TSize{w.Caption + 34, 21}; }},
      {"plain item of a menu with images", about, true, {}, 0, false,
       [](const TWidths& w) { return TSize{w.Caption + 34, 21}; }},
      {"no gutter: margins only", about, false, {.AlwaysHasGutter = false}, 0, false,
       [](const TWidths& w) { return TSize{w.Caption + 8, 21}; }},
      {"shortcut: measured bold, with a gap of two margins", {.Caption = "Save", .ShortCut = ShortCut('S', ssCtrl)},
       false, {}, 0, false, [](const TWidths& w) { return TSize{w.Caption + w.ShortCut + 8 + 34, 21}; }},
      {"hint: a second line, the wider line counts", {.Caption = "Show", .Hint = "Brings the window back"}, false, {},
       0, false, [](const TWidths& w) { return TSize{std::max(w.Caption, w.Hint) + 34, 13 + 13 + 8}; }},
      {"no caption, hint or shortcut: four vertical margins", {.Caption = ""}, false, {}, 0, false,
       [](const TWidths&) { return TSize{34, 8}; }},
      {"the margins as the palette has them now", about, false, {.MarginX = 6, .MarginY = 3}, 0, false,
       [](const TWidths& w) { return TSize{w.Caption + 12 + 26, 13 + 12}; }},
      {"titled band: 21 high, 14 wider than its title", band, false, {}, 0, false,
       [](const TWidths& w) { return TSize{w.Title + 14, 21}; }},
      {"titled band of a menu with images", band, true, {}, 0, false,
       [](const TWidths& w) { return TSize{w.Title + 14, 21}; }},
      {"plain separator: 2 by 10", line, true, {}, 0, false, [](const TWidths&) { return TSize{10, 2}; }},
      {"item of a run-time menu takes the menu's Tag as its least width", about, false, {}, 300, true,
       [](const TWidths&) { return TSize{300, 21}; }},
      {"a Tag narrower than the item changes nothing", about, false, {}, 20, true,
       [](const TWidths& w) { return TSize{w.Caption + 34, 21}; }},
      {"an item the window owns ignores the menu's Tag", about, false, {}, 300, false,
       [](const TWidths& w) { return TSize{w.Caption + 34, 21}; }},
      {"separator of a run-time menu takes the Tag too", line, false, {}, 300, true,
       [](const TWidths&) { return TSize{300, 2}; }},
  };
  for (const TMeasureCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // The palette has to be in place before the menu opens, since the size is worked out from the
    // margins as they stand then.
    c.Palette.Apply();
    TPopupMenu& menu = Main.CreateComponent<TPopupMenu>();
    menu.Tag = c.MenuTag;
    if (c.WithImages) menu.Images = &Images;
    // The cast gives both branches a common type; a menu and a form could not stand in one
    // conditional expression without it.
    TMenuItem& item = MakeItem(menu, c.Item, c.OwnedByMenu ? static_cast<TComponent&>(menu) : Main);
    TMenuWindow& window = Show(menu, item);
    const TRect rect = window.ItemRect(item);
    // The parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ((TSize{rect.Width(), rect.Height()}), c.Expected(WidthsOf(c.Item)));
    menu.CloseMenu();
    WriteBuiltInPalette();
  }
}

// ---- Pictures ----

TColor Plain(TColor color) { return ResolveColor(color); }

// An item's picture as the rules lay it out, drawn by the test's own hand: fills, bands, the
// frame and the tick pixel by pixel; text and pictures through the canvas and the image list,
// at the places the rules give.
class TItemPicture {
public:
  // Starts with the background over the whole item; the rules then paint over it in order, later
  // ones covering earlier ones. The image list is held by reference, so it has to outlive the
  // picture.
  TItemPicture(int width, int height, TColor background, const TImageList& images)
      : Picture(width, height, ColorToPixel(static_cast<std::uint32_t>(Plain(background)))), Images(images) {}

  // Right and Bottom are exclusive. The rectangle is clipped to the picture first, because Set
  // writes straight into a row without checking its coordinates.
  void Fill(const TRect& rect, TColor color) {
    const TRect inside = rect.Intersect({0, 0, Picture.Width, Picture.Height});
    for (int y = inside.Top; y < inside.Bottom; ++y)
      for (int x = inside.Left; x < inside.Right; ++x) Set(x, y, color);
  }
  // The gutter up to x = 26, and its edge there.
  void Gutter(TColor fill, TColor line) {
    // Fills columns 0 to 25 and draws the edge in column 26, so 27 columns in all. It covers
    // whatever was drawn there, which is why the order against Fill and Band matters.
    Fill({0, 0, 26, Picture.Height}, fill);
    Fill({26, 0, 27, Picture.Height}, line);
  }
  // Rows top..top+height-1, one pixel in from either side.
  void Band(int top, int height, TColor start, TColor end) {
    // Row i gets its own colour from BandRowColor, counted from the band's own top. Columns 0 and
    // Width - 1 stay as they were, so what lies under the band still shows at the sides until a
    // frame is drawn.
    for (int i = 0; i < height; ++i)
      Fill({1, top + i, Picture.Width - 1, top + i + 1}, BandRowColor(start, end, i, height));
  }
  // The outline of the whole item, its corners cut or not.
  void Frame(TColor color, bool cutCorners) {
    // Has to come after the bands, as they also colour the top and bottom rows. With cut corners
    // the corner places keep what was drawn before, for instance the gutter colour on the left.
    for (int y = 0; y < Picture.Height; ++y)
      for (int x = 0; x < Picture.Width; ++x) {
        const TOutlinePlace place = OutlinePlace(x, y, Picture.Width, Picture.Height);
        if (place == TOutlinePlace::Edge || (place == TOutlinePlace::Corner && !cutCorners)) Set(x, y, color);
      }
  }
  // The clear brush leaves the pixels between the letters alone, so the band or gutter behind them
  // stays visible. Colour and weight are set after the font is assigned, so the assignment does
  // not undo them.
  void Text(const std::string& text, TRect rect, bool bold, TColor color, unsigned flags = 0) {
    TCanvas canvas(Picture);
    canvas.Font = SystemMenuFont();
    canvas.Font.Bold = bold;
    canvas.Font.Color = color;
    canvas.Brush.Style = bsClear;
    canvas.DrawText(text, rect, DT_EXTERNALLEADING | flags);
  }
  // One of the menu's pictures at the picture place (4, 2).
  void Image(int index, bool enabled = true) {
    // The place is the two built-in margins, 4 across and 2 down. The picture cases leave the
    // margins alone, so a fixed place is enough here.
    TCanvas canvas(Picture);
    Images.Draw(canvas, 4, 2, index, enabled);
  }
  // The tick through its nine points from the picture place (4, 2); each segment, straight or
  // diagonal, without its end pixel.
  void Tick(TColor color) {
    const TPoint path[] = {{4, 6}, {7, 9}, {12, 4}, {12, 6}, {7, 11}, {4, 8}, {4, 7}, {7, 10}, {12, 5}};
    // The first segment, (4, 6) to (7, 9), sets (8, 8), (9, 9) and (10, 10) once the picture place
    // is added; its end (11, 11) is the first pixel of the next one. The last point of the path,
    // (12, 5), needs no pixel of its own, as the segment from (12, 4) to (12, 6) has set it
    // already.
    for (std::size_t i = 1; i < std::size(path); ++i) {
      const TPoint a = path[i - 1];
      const TPoint b = path[i];
      // Each segment is level, upright or exactly diagonal, so the longer of the two distances is
      // the number of steps. The comparisons below give a direction of 1, 0 or -1 on each axis.
      const int steps = std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y));
      for (int s = 0; s < steps; ++s)
        Set(4 + a.X + s * (b.X > a.X) - s * (b.X < a.X), 2 + a.Y + s * (b.Y > a.Y) - s * (b.Y < a.Y), color);
    }
  }

  TBitmap Picture;

private:
  // Resolves the colour first, so system colours can be passed in like plain ones. There is no
  // bounds check: Fill clips, Frame stays inside its loops, and Tick needs a picture of at least
  // 17 by 14 pixels.
  void Set(int x, int y, TColor color) { Picture.Row(y)[x] = ColorToPixel(static_cast<std::uint32_t>(Plain(color))); }
  const TImageList& Images;
};

// The caption's place: after the margin and the gutter, one pixel further in without a hint.
TRect CaptionRect(int width, int height, bool hasHint, bool gutter = true) {
  // Without a hint the place starts at (4 + 26 + 1, 2 + 1) = (31, 3), with one at (30, 2). The
  // right side keeps the margin of 4, and the bottom is the item's own.
  const int left = 4 + (gutter ? 26 : 0) + (hasHint ? 0 : 1);
  return {left, 2 + (hasHint ? 0 : 1), width - 4, height};
}

// One painted state. Expected draws the model at the item's real width, which depends on the font;
// Height is fixed, because the rows at which the bands split are.
struct TPaintCase {
  const char* Label;
  TItemSpec Item;
  bool Selected = false;
  TPaletteSpec Palette;
  int Height = 21;
  std::function<void(TItemPicture&, int width, int height)> Expected;
};

// The theme's look of an enabled item at rest with a gutter: the background and gutter.
void ThemedRest(TItemPicture& p) { p.Gutter(GutterColor, LineColor); }

// The highlight of an item without a hint: rows 0 to 10 and 11 to 20 under the frame.
void ThemedHighlight(TItemPicture& p) {
  // The gutter comes first, since the bands run across it from column 1 on, and the frame comes
  // last to cover the outer rows and columns. What remains of the gutter is the cut corners on the
  // left. The 21 rows split into 11 and 10.
  p.Gutter(GutterColor, LineColor);
  p.Band(0, 11, GradientStart1, GradientEnd1);
  p.Band(11, 10, GradientStart2, GradientEnd2);
  p.Frame(SelectionBorderColor, true);
}

TEST_F(KX_MenuTest, PaintsItemsInEveryStateAsTheRulesLayThemOut) {
  const TItemSpec about{.Caption = "About", .ImageIndex = 1};
  const TPaintCase cases[] = {
      {"enabled at rest: gutter, regular caption, own picture", about, false, {}, 21,
       [](TItemPicture& p, int w, int h) {
         ThemedRest(p);
         p.Text("About", CaptionRect(w, h, false), false, FontColor);
         p.Image(1);
       }},
      {"highlighted: bands split at rows 10 and 11, one pixel in, under the frame", about, true, {}, 21,
       [](TItemPicture& p, int w, int h) {
         ThemedHighlight(p);
         p.Text("About", CaptionRect(w, h, false), false, FontSelectedColor);
         p.Image(1);
       }},
      {"highlighted with a hint: the split lies under the bold caption",
       {.Caption = "Show", .Hint = "Second line", .ImageIndex = 0}, true, {}, 34,
       [](TItemPicture& p, int w, int h) {
         // The split lies at 13 + 4 = 17, the caption line and two vertical margins. The item is
         // 34 high, so the lower band has 17 rows too, and the hint's text starts at that same
         // row.
         p.Gutter(GutterColor, LineColor);
         p.Band(0, 13 + 4, GradientStart1, GradientEnd1);
         p.Band(13 + 4, h - 17, GradientStart2, GradientEnd2);
         p.Frame(SelectionBorderColor, true);
         p.Text("Show", CaptionRect(w, h, true), true, FontSelectedColor);
         p.Text("Second line", {30, 17, w - 4, h}, false, FontSelectedColor);
         p.Image(0);
       }},
      {"highlighted but disabled: no band or frame, disabled text and picture",
       {.Caption = "About", .Enabled = false, .ImageIndex = 1}, true, {}, 21,
       [](TItemPicture& p, int w, int h) {
         // A disabled item looks the same under the mouse as at rest, which keeps it from looking
         // as if it could be chosen.
         ThemedRest(p);
         p.Text("About", CaptionRect(w, h, false), false, FontDisabledColor);
         p.Image(1, false);
       }},
      {"disabled with NoDisabledIcon: no picture", {.Caption = "About", .Enabled = false, .ImageIndex = 1}, false,
       {.NoDisabledIcon = true}, 21,
       [](TItemPicture& p, int w, int h) {
         ThemedRest(p);
         p.Text("About", CaptionRect(w, h, false), false, FontDisabledColor);
       }},
      {"checked toggle (Tag 1) at rest: band, frame, own picture, no tick",
       {.Caption = "About", .Checked = true, .ImageIndex = 1, .Tag = 1}, false, {}, 21,
       [](TItemPicture& p, int w, int h) {
         // Tag 1 turns a checked item into a toggle: the band and frame show its state, so it
         // keeps its own picture and needs no tick. This is one band over all 21 rows, unlike the
         // two of the highlight.
         p.Gutter(GutterColor, LineColor);
         p.Band(0, 21, GradientStart3, GradientEnd3);
         p.Frame(SelectionBorderColor, true);
         p.Text("About", CaptionRect(w, h, false), false, FontColor);
         p.Image(1);
       }},
      {"checked toggle highlighted: the ordinary highlight",
       {.Caption = "About", .Checked = true, .ImageIndex = 1, .Tag = 1}, true, {}, 21,
       [](TItemPicture& p, int w, int h) {
         // The highlight replaces the toggle's band altogether, so while highlighted a checked
         // toggle looks like any other item.
         ThemedHighlight(p);
         p.Text("About", CaptionRect(w, h, false), false, FontSelectedColor);
         p.Image(1);
       }},
      {"checked: the tick in the font colour instead of its own picture",
       {.Caption = "About", .Checked = true, .ImageIndex = 1}, false, {}, 21,
       [](TItemPicture& p, int w, int h) {
         ThemedRest(p);
         p.Text("About", CaptionRect(w, h, false), false, FontColor);
         p.Tick(FontColor);
       }},
      {"checked with ShowCheckedIcon: its picture and the tick",
       {.Caption = "About", .Checked = true, .ImageIndex = 1}, false, {.ShowCheckedIcon = true}, 21,
       [](TItemPicture& p, int w, int h) {
         ThemedRest(p);
         p.Text("About", CaptionRect(w, h, false), false, FontColor);
         p.Image(1);
         p.Tick(FontColor);
       }},
      {"checked with CheckedImageIndex 2: that picture", {.Caption = "About", .Checked = true, .ImageIndex = 1},
       false, {.CheckedImageIndex = 2}, 21,
       [](TItemPicture& p, int w, int h) {
         // The picture from CheckedImageIndex takes the place of both the item's own picture and
         // the tick.
         ThemedRest(p);
         p.Text("About", CaptionRect(w, h, false), false, FontColor);
         p.Image(2);
       }},
      {"checked with CheckedImageIndex 5 of three pictures: nothing in its place",
       {.Caption = "About", .Checked = true, .ImageIndex = 1}, false, {.CheckedImageIndex = 5}, 21,
       [](TItemPicture& p, int w, int h) {
         // An index past the end of the list draws nothing, and the tick does not step in for it.
         // The next case has the same index under NoVisualStyle, where the tick does appear.
         ThemedRest(p);
         p.Text("About", CaptionRect(w, h, false), false, FontColor);
       }},
      {"the same under NoVisualStyle: system colours and the tick",
       {.Caption = "About", .Checked = true, .ImageIndex = 1}, false,
       {.NoVisualStyle = true, .CheckedImageIndex = 5}, 21,
       [](TItemPicture& p, int w, int h) {
         // Fill replaces the palette background that the picture started with. The caption turns
         // to a system colour, but the tick stays in the palette's FontColor.
         p.Fill({0, 0, w, h}, clMenu);
         p.Gutter(clBtnFace, clBtnFace);
         p.Text("About", CaptionRect(w, h, false), false, clWindowText);
         p.Tick(FontColor);
       }},
      {"NoVisualStyle highlight: one solid rectangle, no frame", about, true, {.NoVisualStyle = true}, 21,
       [](TItemPicture& p, int w, int h) {
         // There is no Gutter call because the highlight covers the gutter as well, from the first
         // column to the last.
         p.Fill({0, 0, w, h}, clMenuHighlight);
         p.Text("About", CaptionRect(w, h, false), false, clHighlightText);
         p.Image(1);
       }},
      {"NoVisualStyle toggle: a plain rectangle in the highlight colour",
       {.Caption = "About", .Checked = true, .ImageIndex = 1, .Tag = 1}, false, {.NoVisualStyle = true}, 21,
       [](TItemPicture& p, int w, int h) {
         p.Fill({0, 0, w, h}, clMenu);
         p.Gutter(clBtnFace, clBtnFace);
         // No band here, so the toggle's state shows by the frame alone, and this frame includes
         // its corners.
         p.Frame(clHighlight, false);
         p.Text("About", CaptionRect(w, h, false), false, clWindowText);
         p.Image(1);
       }},
      {"shortcut: right-aligned in the caption's place, same style",
       {.Caption = "Save", .ShortCut = ShortCut('S', ssCtrl)}, false, {}, 21,
       [](TItemPicture& p, int w, int h) {
         ThemedRest(p);
         p.Text("Save", CaptionRect(w, h, false), false, FontColor);
         // Both texts use the same rectangle, one from the left and one from the right. They stay
         // apart because the item was measured with a gap of two margins between them, and with
         // both texts in bold, though they are drawn in regular here.
         p.Text("Ctrl+S", CaptionRect(w, h, false), false, FontColor, DT_RIGHT);
       }},
  };
  for (const TPaintCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // The palette stays applied until the comparison is done: the painter reads it when the menu
    // opens, and Expected reads the same globals when it draws the model. Putting the built-in
    // values back any earlier would make the two disagree.
    c.Palette.Apply();
    TPopupMenu& menu = Main.CreateComponent<TPopupMenu>();
    menu.Images = &Images;
    TMenuItem& item = MakeItem(menu, c.Item, Main);
    TMenuWindow& window = Show(menu, item, c.Selected);
    const TRect rect = window.ItemRect(item);
    // Checked first, since the model's rows are laid out for this height; a different one would
    // only give a confusing mismatch of pixels.
    ASSERT_EQ(rect.Height(), c.Height);
    TItemPicture expected(rect.Width(), rect.Height(), ItemBackgroundColor, Images);
    c.Expected(expected, rect.Width(), rect.Height());
    EXPECT_TRUE(ScreenShows(Test.Host, window, rect, expected.Picture));
    menu.CloseMenu();
    WriteBuiltInPalette();
    // Kept apart from WriteBuiltInPalette, which leaves this entry alone.
    ShowCheckedIcon = false;
  }
}

TEST_F(KX_MenuTest, SeparatorsAreARuleOrATitledBandAndOnlyImagesGiveThemAGutter) {
  struct Case {
    const char* Label;
    TItemSpec Item;
    bool WithImages;
    TPaletteSpec Palette;
    std::function<void(TItemPicture&, int width, int height)> Expected;
  };
  const Case cases[] = {
      {"plain: a row of LineColor over a row of the item background", {.Caption = "-"}, false, {},
       [](TItemPicture& p, int w, int) { p.Fill({0, 0, w, 1}, LineColor); }},
      {"plain with images: broken by the gutter", {.Caption = "-"}, true, {},
       [](TItemPicture& p, int w, int) {
         // The line is drawn across the full width and the gutter then covers its first 27
         // columns, so the order of these two calls makes the break. The second row is the
         // background that the picture started with.
         p.Fill({0, 0, w, 1}, LineColor);
         p.Gutter(GutterColor, LineColor);
       }},
      {"plain under NoVisualStyle", {.Caption = "-"}, true, {.NoVisualStyle = true},
       [](TItemPicture& p, int w, int h) {
         p.Fill({0, 0, w, h}, clMenu);
         p.Fill({0, 0, w, 1}, clInactiveBorder);
         // An ordinary item's gutter under NoVisualStyle is clBtnFace throughout; on a separator
         // it has the menu's colour and a shadow edge.
         p.Gutter(clMenu, clBtnShadow);
       }},
      {"titled band: bold title in the font colour, centred, the lines as its lower edge",
       {.Caption = "-", .Hint = "Blinkshot v1.0"}, true, {},
       [](TItemPicture& p, int w, int h) {
         p.Fill({0, 0, w, h}, SeparatorBackgroundColor);
         // The lowest two rows of the band repeat the plain separator, a line over a row of
         // background. With a height of 21 they are rows 19 and 20.
         p.Fill({0, h - 2, w, h - 1}, LineColor);
         p.Fill({0, h - 1, w, h}, ItemBackgroundColor);
         // In a menu with images the title moves in by the separator leading of 6, to x = 10. It
         // is centred over the full height, the two lower rows included, and DT_VCENTER works only
         // together with DT_SINGLELINE.
         p.Text("Blinkshot v1.0", {4 + 6, 0, w - 4, h}, true, FontColor, DT_SINGLELINE | DT_VCENTER);
       }},
      {"titled band without images starts at the margin", {.Caption = "-", .Hint = "Blinkshot v1.0"}, false, {},
       [](TItemPicture& p, int w, int h) {
         p.Fill({0, 0, w, h}, SeparatorBackgroundColor);
         p.Fill({0, h - 2, w, h - 1}, LineColor);
         p.Fill({0, h - 1, w, h}, ItemBackgroundColor);
         // The title starts 6 pixels further left than with images, although the band is measured
         // equally wide in both menus.
         p.Text("Blinkshot v1.0", {4, 0, w - 4, h}, true, FontColor, DT_SINGLELINE | DT_VCENTER);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    c.Palette.Apply();
    // A wide item beside the separator, so that the rule shows over a real menu's width.
    TPopupMenu& menu = Main.CreateComponent<TPopupMenu>();
    if (c.WithImages) menu.Images = &Images;
    // The separator is added before the wide item, so it is the menu's first row; its width then
    // follows from the item below it.
    TMenuItem& separator = MakeItem(menu, c.Item, Main);
    MakeItem(menu, {.Caption = "Show/Hide window"}, Main);
    TMenuWindow& window = Show(menu, separator);
    const TRect rect = window.ItemRect(separator);
    TItemPicture expected(rect.Width(), rect.Height(), ItemBackgroundColor, Images);
    c.Expected(expected, rect.Width(), rect.Height());
    EXPECT_TRUE(ScreenShows(Test.Host, window, rect, expected.Picture));
    menu.CloseMenu();
    WriteBuiltInPalette();
  }
}

// The gutter is kept on ordinary items of a menu without images; its plain separators have none.
TEST_F(KX_MenuTest, AlwaysHasGutterGivesOrdinaryItemsAGutterWithoutImages) {
  // No images are assigned, so the gutter comes from AlwaysHasGutter alone, which is true in the
  // built-in palette. The image list given to the model below is never drawn from.
  TPopupMenu& menu = Main.CreateComponent<TPopupMenu>();
  TMenuItem& item = MakeItem(menu, {.Caption = "About"}, Main);
  TMenuItem& separator = MakeItem(menu, {.Caption = "-"}, Main);
  TMenuWindow& window = Show(menu, item);
  const TRect itemRect = window.ItemRect(item);
  TItemPicture expected(itemRect.Width(), itemRect.Height(), ItemBackgroundColor, Images);
  ThemedRest(expected);
  expected.Text("About", CaptionRect(itemRect.Width(), itemRect.Height(), false), false, FontColor);
  EXPECT_TRUE(ScreenShows(Test.Host, window, itemRect, expected.Picture));
  // The separator is the second item, so the y given to the comparison counts from the top of its
  // own rectangle and not from the window's.
  const TRect lineRect = window.ItemRect(separator);
  EXPECT_TRUE(ScreenShows(Test.Host, window, lineRect,
                          [](int, int y) { return y == 0 ? LineColor : ItemBackgroundColor; }));
}

// The painter reads the palette at each paint: a change shows at the next opening.
TEST_F(KX_MenuTest, PaletteChangesShowAtTheNextPaint) {
  TPopupMenu& menu = Main.CreateComponent<TPopupMenu>();
  // The empty caption keeps text away from the pixel that is read, and x = 30 lies to the right of
  // the gutter.
  TMenuItem& item = MakeItem(menu, {.Caption = ""}, Main);
  TMenuWindow& window = Show(menu, item);
  // Shows that the first opening painted the old colour, so the later check proves a change.
  EXPECT_EQ(Test.Host.ScreenPixel(window, 30, 3), ItemBackgroundColor);
  menu.CloseMenu();
  ItemBackgroundColor = 0x00102030;
  // Opened without applying the theme again, as the painter has to pick up the new colour by
  // itself. The window reference from the first opening is used again below, so the test relies on
  // level 1 keeping its window object when the menu closes.
  menu.Popup(100, 100);
  Test.Host.ProcessPendingPaints();
  EXPECT_EQ(Test.Host.ScreenPixel(window, 30, 3), 0x00102030);
}

// Items of the first five levels are the painter's; deeper ones keep the menu's own plain look.
TEST_F(KX_MenuTest, ItemsNestedSixLevelsDeepKeepThePlainLook) {
  TPopupMenu& menu = Main.CreateComponent<TPopupMenu>();
  // Each new item goes under the one before it, so the window at level n holds exactly one item,
  // "Level n".
  TMenuItem* parent = &menu.Items();
  for (int level = 1; level <= 6; ++level) {
    TMenuItem& item = Main.CreateComponent<TMenuItem>();
    item.Caption = "Level " + std::to_string(level);
    parent->Add(item);
    parent = &item;
  }
  // Applied once the whole tree stands, so that the items of every level are there to be themed.
  ApplyMenuTheme(menu);
  menu.Popup(100, 100);
  Test.Host.ProcessPendingPaints();
  // Down highlights the first item, and each Right then opens the submenu of the highlighted one.
  // Five presses lead from level 1 to level 6, and each goes to the window opened last.
  Test.Host.PressKey(menu.Level(1), VK_DOWN);
  for (int level = 1; level < 6; ++level) Test.Host.PressKey(menu.Level(level), VK_RIGHT);
  for (int level = 1; level <= 6; ++level) {
    SCOPED_TRACE(level);
    TMenuWindow& window = menu.Level(level);
    // A level that failed to open has nothing to measure, so the test stops here before reading
    // its item.
    ASSERT_TRUE(Test.Host.IsShowing(window));
    const TRect rect = window.ItemRect(*window.ShownItems().front());
    const bool themed = level <= 5;
    // The height tells the two looks apart by itself: 21 is the kit's 13 + 8, and 20 is the menu's
    // own.
    EXPECT_EQ(rect.Height(), themed ? 21 : 20);
    // Each level's item is highlighted on the way down: the kit's frame, or the plain fill.
    EXPECT_EQ(Test.Host.ScreenPixel(window, rect.Left, rect.Top + 10),
              Plain(themed ? SelectionBorderColor : clHighlight));
  }
}

}  // namespace
