// The gradient button on a test window: its faces in every state and under every DoubleGradient,
// the classic look, hover polling, the pressed state, caption and image placement, and the
// theme component it may read instead of the palette.
#include "kit/KX_Button.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/KX_Color.h"
#include "kit/KX_Variables.h"
#include "platform/TCanvas.h"
#include "platform/controls/TImageList.h"
#include "tests/support/KitFaces.h"
#include "tests/support/ScreenGrab.h"
#include "tests/support/TestApp.h"

namespace {

constexpr TColor Background = 0x00306090;       // the window, seen in the cut corners
constexpr TColor SelectionBorder = 0x00AA5511;  // unlike LineColor, so that the faces tell apart
constexpr TColor SelectedText = 0x000000C0;     // unlike FontColor

// ---- Expected faces of the 17 by 17 block ----

struct TFace {
  // When this is false, UpperStart and UpperEnd cover the whole height, and the lower pair is
  // filled in but never read.
  bool TwoParts;
  TColor UpperStart, UpperEnd, LowerStart, LowerEnd;
  TColor Border;
};

// The three face builders read the palette colours at the moment of the call. A test that changes
// a palette colour must therefore build its face afterwards, or it compares against the old
// colour.
TFace RestFace(bool twoParts) {
  return {twoParts, GradientStart3, GradientEnd3, GradientStart4, GradientEnd4, LineColor};
}
TFace HoverFace(bool twoParts) {
  return {twoParts, GradientStart1, GradientEnd1, GradientStart2, GradientEnd2, SelectionBorderColor};
}
TFace PressedFace(bool twoParts) {
  return {twoParts, GradientStart5, GradientEnd5, GradientStart6, GradientEnd6, SelectionBorderColor};
}

// The face spans columns 1 to 15 under the cut-corner border: a one-part face spreads its band
// over all 17 rows, a two-part face over the 8 rows above the half and the 9 from the half down.
TColor BlockPixel(const TFace& face, int x, int y) {
  // The border wins over the gradient, so this is decided first. The gradient is still counted
  // from row 0 under the border, which makes row 1 the first band row to be seen in the middle
  // columns.
  switch (OutlinePlace(x, y, 17, 17)) {
    case TOutlinePlace::Corner: return Background;
    case TOutlinePlace::Edge: return face.Border;
    case TOutlinePlace::Inside: break;
  }
  if (!face.TwoParts) return BandRowColor(face.UpperStart, face.UpperEnd, y, 17);
  // The lower band starts counting again at the half: row 7 is the last of 8 in the upper band,
  // row 8 is row 0 of the lower one, and row 16 would be its row 8 of 9.
  if (y < 8) return BandRowColor(face.UpperStart, face.UpperEnd, y, 8);
  return BandRowColor(face.LowerStart, face.LowerEnd, y - 8, 9);
}

// ---- Expected classic frames ----

enum class TFrame { None, Raised, Sunken };

// None stands for a flat button that draws no frame, so the window colour is expected over the
// whole rectangle, edges included.
TColor ClassicPixel(TFrame frame, int width, int height, int x, int y) {
  if (frame == TFrame::None) return Background;
  return ClassicFramePixel(frame == TFrame::Raised ? TClassicFrame::Raised : TClassicFrame::Sunken, width, height, x, y);
}

// ---- The window ----

enum class TAction { Rest, Hover, Press, HoverAndPress };

// Content drawn over a face the long way, through a canvas of its own: what a button with that
// face must show once it has a caption and an image.
struct TContent {
  // Both positions are measured from the button's top left corner, because the content is drawn on
  // a bitmap of the button's rectangle alone.
  TPoint CaptionAt;
  TColor CaptionColor = 0;
  bool OpaqueCaption = false;  // on a box of the window colour
  // A negative index means that no image is expected, even when the button itself has been given
  // one.
  int Image = -1;
  TPoint ImageAt;
  bool ImageEnabled = true;
};

// Fixture shared by the tests below. A test adds a button, puts it into a state with Act, compares
// the screen with a computed model or a drawn bitmap, and calls Leave before the next case, so
// that neither a held button nor a hovering pointer carries over.
class ButtonTest : public testing::Test {
protected:
  // The order of these three members matters: they are initialised from top to bottom, the form is
  // made by Test, and the theme component is made by the form.
  TTestApp Test;
  TForm& Form = Test.MakeForm(400, 200);
  TKX_Variables& Theme = Form.CreateComponent<TKX_Variables>();

  // The main window's theme, with the hovered and pressed border and caption made unlike those
  // at rest.
  ButtonTest() {
    Form.SetColor(Background);
    // With this setting the faces at rest and under the pointer have two parts and the pressed
    // face has one. Tests that don't set DoubleGradient themselves rely on it when they ask for
    // RestFace(true) or PressedFace(false).
    Theme.SetDoubleGradient(kxApplyAlwaysButDown);
    Theme.SetSelectionBorderColor(SelectionBorder);
    Theme.SetFontSelectedColor(SelectedText);
  }

  // Waiting paints are carried out before the button is handed back, so a test can grab it or
  // start counting frames at once.
  TKX_Button& Add(TRect bounds) {
    auto& button = Form.CreateComponent<TKX_Button>();
    button.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    Test.Host.ProcessPendingPaints();
    return button;
  }
  TKX_Button& AddBlock(int left, int top) { return Add(Bounds(left, top, 17, 17)); }

  // The size also picks the picture file, so 16 loads blinkshot-16.png, and a size works only if
  // there is a picture for it. The list holds the same picture count times; lists of one size
  // differ just in how many indexes they accept.
  TImageList& AddImages(int size, int count) {
    auto& images = Form.CreateComponent<TImageList>(size, size);
    for (int i = 0; i < count; ++i) images.AddPng("blinkshot-" + std::to_string(size) + ".png");
    return images;
  }

  // The result is in the form's client coordinates, as the mouse calls expect. A 17-pixel block at
  // left 10 gives 10 + 8 = 18.
  static TPoint Middle(const TKX_Button& button) {
    return {button.Left() + button.Width() / 2, button.Top() + button.Height() / 2};
  }
  void Act(const TKX_Button& button, TAction action, TMouseButton mouseButton = mbLeft) {
    const TPoint middle = Middle(button);
    // Hover is found by a poll, not by the move itself, so 10 ms must pass before the button
    // counts as hovered. A plain Press lets no time pass, which is how a test gets a button that
    // is pressed but not hovered.
    if (action == TAction::Hover || action == TAction::HoverAndPress) {
      Test.Host.MoveMouse(Form, middle.X, middle.Y);
      Test.Host.Advance(10);
    }
    if (action == TAction::Press || action == TAction::HoverAndPress)
      Test.Host.PressMouse(Form, middle.X, middle.Y, mouseButton);
  }
  // Lets go of every mouse button and takes the pointer off every button.
  void Leave(const TKX_Button& button) {
    // Releasing all three buttons spares the caller from saying which one was pressed. The pointer
    // then goes to the last client pixel, 399, 199 on this form, so tests must keep that corner
    // free of buttons, and the 10 ms let the poll drop the hover.
    const TPoint middle = Middle(button);
    for (TMouseButton mouseButton : {mbLeft, mbRight, mbMiddle})
      Test.Host.ReleaseMouse(Form, middle.X, middle.Y, mouseButton);
    Test.Host.MoveMouse(Form, Form.ClientWidth() - 1, Form.ClientHeight() - 1);
    Test.Host.Advance(10);
  }
  int Frames() const { return Test.Host.FrameCount(Form); }

  // Compares the button's rectangle on the screen with expected(x, y).
  testing::AssertionResult Shows(const TKX_Button& button, const TPixelModel& expected) const {
    // The model is asked in coordinates of the button, with 0, 0 at its top left corner, not in
    // those of the form.
    return ScreenShows(Test.Host, Form, button.BoundsRect(), expected);
  }
  testing::AssertionResult ShowsFace(const TKX_Button& block, const TFace& face) const {
    return Shows(block, [&](int x, int y) { return BlockPixel(face, x, y); });
  }
  testing::AssertionResult ShowsFrame(const TKX_Button& button, TFrame frame) const {
    return Shows(button, [&](int x, int y) { return ClassicPixel(frame, button.Width(), button.Height(), x, y); });
  }
  testing::AssertionResult ShowsBitmap(const TKX_Button& button, const TBitmap& expected) const {
    return ScreenShows(Test.Host, Form, button.BoundsRect(), expected);
  }

  // The button's rectangle as the window shows it now.
  TBitmap Grab(const TKX_Button& button) const { return GrabScreen(Test.Host, Form, button.BoundsRect()); }
  // Shows the face without caption and image, then with them, and draws the content over the
  // first picture as the second one must look.
  TBitmap Expect(TKX_Button& button, const std::string& caption, int imageIndex, const TContent& content) {
    // The button must be visible and already in its final state, because the setters repaint at
    // once only while it is shown and the grab takes whatever face is there. On return the button
    // shows its real caption and image, ready to be compared with the returned bitmap.
    button.SetCaption("");
    button.SetImageIndex(-1);
    TBitmap expected = Grab(button);
    button.SetCaption(caption);
    button.SetImageIndex(imageIndex);
    TCanvas canvas(expected);
    canvas.Font = button.Font();
    // The colour is set after the font is copied, since the copy brings the button's own font
    // colour with it.
    canvas.Font.Color = content.CaptionColor;
    canvas.Brush.Color = Background;
    canvas.Brush.Style = content.OpaqueCaption ? bsSolid : bsClear;
    if (!caption.empty()) canvas.TextOut(content.CaptionAt.X, content.CaptionAt.Y, caption);
    // The expected image is separate from imageIndex, so a caller can give the button an image and
    // still expect none to be drawn.
    if (content.Image >= 0)
      button.ImageList()->Draw(canvas, content.ImageAt.X, content.ImageAt.Y, content.Image, content.ImageEnabled);
    return expected;
  }
  // The caption's extent in the window's font, which the buttons follow.
  TSize Measure(const std::string& text) const {
    // Measuring needs a canvas but draws nothing, so a single pixel is enough.
    TBitmap scratch(1, 1);
    TCanvas canvas(scratch);
    canvas.Font = Form.Font();
    return canvas.TextExtent(text);
  }
};

// ---- Faces ----

TEST_F(ButtonTest, BlockFaceFollowsItsStateAndDoubleGradient) {
  // The moment of disabling matters: before the action it keeps the hover face away, while after
  // the press it leaves the pressed face in place.
  enum TExtra { None, DisabledFirst, DisabledWhileHeld };
  struct Case {
    const char* name;
    TKX_ApplyType gradient;
    TAction action;
    TExtra extra;
    TFace face;
  };
  // The gradient setting decides the number of parts state by state: kxApplyAlways gives two even
  // when pressed, kxApplyAlwaysButDown two except when pressed, kxApplyHover two under the pointer
  // but one at rest, and kxApplyNever one even under the pointer.
  const Case cases[] = {
      {"at rest, two parts", kxApplyAlwaysButDown, TAction::Rest, None, RestFace(true)},
      {"hovered, two parts", kxApplyAlwaysButDown, TAction::Hover, None, HoverFace(true)},
      {"pressed, one part", kxApplyAlwaysButDown, TAction::Press, None, PressedFace(false)},
      {"pressed face covers the hover face", kxApplyAlwaysButDown, TAction::HoverAndPress, None, PressedFace(false)},
      {"pressed, two parts", kxApplyAlways, TAction::Press, None, PressedFace(true)},
      {"at rest, one part", kxApplyHover, TAction::Rest, None, RestFace(false)},
      {"hovered, two parts only there", kxApplyHover, TAction::Hover, None, HoverFace(true)},
      {"hovered, one part", kxApplyNever, TAction::Hover, None, HoverFace(false)},
      {"disabled: no hover face", kxApplyAlwaysButDown, TAction::Hover, DisabledFirst, RestFace(true)},
      {"disabled while held: still pressed", kxApplyAlwaysButDown, TAction::Press, DisabledWhileHeld,
       PressedFace(false)},
  };
  int left = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Theme.SetDoubleGradient(c.gradient);
    TKX_Button& block = AddBlock(left, 10);
    // The blocks are 17 wide and 20 apart, so they never touch. The tenth starts at 190 and ends
    // at 207, well inside the form's 400 pixels.
    left += 20;
    if (c.extra == DisabledFirst) block.SetEnabled(false);
    Act(block, c.action);
    if (c.extra == DisabledWhileHeld) block.SetEnabled(false);
    // Disabling may leave its paint waiting, so it is carried out before the screen is compared.
    Test.Host.ProcessPendingPaints();
    EXPECT_TRUE(ShowsFace(block, c.face));
    Leave(block);
  }
}

TEST_F(ButtonTest, AnyMouseButtonShowsThePressedFaceAndAnyReleaseClearsIt) {
  struct Case {
    TMouseButton press, release;
  };
  // The last pair presses one button and releases another: the pressed state does not remember
  // which button began it, so the right button's release ends a left press.
  const Case cases[] = {{mbLeft, mbLeft}, {mbRight, mbRight}, {mbMiddle, mbMiddle}, {mbLeft, mbRight}};
  int left = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "press " << c.press << ", release " << c.release);
    TKX_Button& block = AddBlock(left, 10);
    left += 20;
    Act(block, TAction::Press, c.press);
    EXPECT_TRUE(block.Pressed());
    EXPECT_TRUE(ShowsFace(block, PressedFace(false)));
    Test.Host.ReleaseMouse(Form, Middle(block).X, Middle(block).Y, c.release);
    EXPECT_FALSE(block.Pressed());
    EXPECT_TRUE(ShowsFace(block, RestFace(true)));
    // In the mixed case the left button is still down at this point, and Leave lets it go before
    // the next block is pressed.
    Leave(block);
  }
}

TEST_F(ButtonTest, PointerLeavingAHeldButtonClearsHoverAtTheNextPollButKeepsThePressedFace) {
  TKX_Button& block = AddBlock(40, 30);
  bool clicked = false;
  block.OnClick = [&](TObject*) { clicked = true; };
  Act(block, TAction::HoverAndPress);
  EXPECT_TRUE(block.Hovered());

  // The block covers 40 to 56 across and 30 to 46 down, so this point is well outside it while the
  // button is still held.
  Test.Host.MoveMouse(Form, 200, 150);
  EXPECT_TRUE(block.Hovered()) << "moves do not track hover; the poll does";
  Test.Host.Advance(10);
  EXPECT_FALSE(block.Hovered());
  EXPECT_TRUE(block.Pressed());
  EXPECT_TRUE(ShowsFace(block, PressedFace(false)));

  // The release lands outside the block and still reaches it: the pressed state ends, but no click
  // is counted because the pointer is no longer over the button.
  Test.Host.ReleaseMouse(Form, 200, 150);
  EXPECT_FALSE(block.Pressed());
  EXPECT_TRUE(ShowsFace(block, RestFace(true)));
  EXPECT_FALSE(clicked);
}

TEST_F(ButtonTest, ClassicLookDrawsRaisedAndSunkenFrames) {
  Theme.SetNoVisualStyle(true);
  struct Case {
    const char* name;
    bool flat;
    bool enabled;
    TAction action;
    TFrame frame;
  };
  // A flat button has a frame only while it is pressed, or hovered and enabled. One that is not
  // flat keeps its raised frame at rest, under the pointer and when disabled.
  const Case cases[] = {
      {"at rest", false, true, TAction::Rest, TFrame::Raised},
      {"hovered: no hover face", false, true, TAction::Hover, TFrame::Raised},
      {"pressed", false, true, TAction::Press, TFrame::Sunken},
      {"disabled", false, false, TAction::Hover, TFrame::Raised},
      {"flat at rest", true, true, TAction::Rest, TFrame::None},
      {"flat hovered", true, true, TAction::Hover, TFrame::Raised},
      {"flat hovered and pressed", true, true, TAction::HoverAndPress, TFrame::Sunken},
      {"flat pressed, not hovered", true, true, TAction::Press, TFrame::Sunken},
      {"flat hovered but disabled", true, false, TAction::Hover, TFrame::None},
  };
  int left = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Width and height differ on purpose for the frame model: with a square button, mixing up the
    // two would go unnoticed.
    TKX_Button& button = Add(Bounds(left, 10, 20, 12));
    left += 25;
    button.SetFlat(c.flat);
    button.SetEnabled(c.enabled);
    Act(button, c.action);
    Test.Host.ProcessPendingPaints();
    EXPECT_TRUE(ShowsFrame(button, c.frame));
    Leave(button);
  }
}

// ---- Hover polling ----

TEST_F(ButtonTest, HoverFollowsThePointerAtEachPollAndRepaintsOnlyOnChange) {
  TKX_Button& block = AddBlock(40, 30);
  // The host's Pointer is in screen pixels, while the button's bounds are in client pixels, so the
  // origin is added to each position below.
  const TPoint origin = Form.ClientOrigin();
  struct Case {
    int dx, dy;
    bool inside;
  };
  // The area is half open: offsets 0 and 16 are inside a 17-pixel block, -1 and 17 are outside.
  // Some neighbouring cases keep the same state, such as 0, 0 followed by 16, 16, and these must
  // not cost a frame.
  const Case cases[] = {{0, 0, true},  {16, 16, true}, {17, 8, false}, {8, 8, true},
                        {-1, 8, false}, {8, 17, false}, {8, -1, false}, {8, 16, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pointer at " << c.dx << ", " << c.dy << " of the block");
    // This has to be worked out before the pointer moves, while Hovered still holds the result of
    // the previous case.
    const bool changes = c.inside != block.Hovered();
    const int frames = Frames();
    // Only the pointer moves, in screen pixels, with no notification: the poll alone sees it.
    Test.Host.Pointer = {origin.X + block.Left() + c.dx, origin.Y + block.Top() + c.dy};
    Test.Host.Advance(10);
    EXPECT_EQ(block.Hovered(), c.inside);
    EXPECT_EQ(Frames(), frames + (changes ? 1 : 0));
    EXPECT_TRUE(ShowsFace(block, c.inside ? HoverFace(true) : RestFace(true)));
    Test.Host.Advance(1000);
    EXPECT_EQ(Frames(), frames + (changes ? 1 : 0)) << "a resting pointer costs no paint";
  }
}

// The polls sleep while nothing they look at changes; each way the pointer can come to lie over
// a button wakes them in time for the next poll of their rhythm.
TEST_F(ButtonTest, SleepingPollsSeeThePointerComeOverTheButtonAtTheNextPoll) {
  struct Case {
    const char* name;
    std::function<void(TKX_Button&)> bringOver;
  };
  // Each way ends with the pointer 8, 8 into the block. For the form, the origin moves by 200 - 40
  // = 160 and 150 - 30 = 120, so a pointer that was at 208, 158 in client pixels is then at 48,
  // 38.
  const Case cases[] = {
      {"pointer moves in", [&](TKX_Button& b) { Test.Host.MoveMouse(Form, b.Left() + 8, b.Top() + 8); }},
      {"pointer set by the desktop without a move",
       [&](TKX_Button& b) {
         const TPoint origin = Form.ClientOrigin();
         Test.Host.Pointer = {origin.X + b.Left() + 8, origin.Y + b.Top() + 8};
       }},
      {"button moves under the pointer", [&](TKX_Button& b) { b.SetBounds(200, 150, 17, 17); }},
      {"form moves under the pointer",
       [&](TKX_Button& b) {
         const TPoint origin = Form.ClientOrigin();
         Form.MoveClientTo({origin.X + 200 - b.Left(), origin.Y + 150 - b.Top()});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKX_Button& block = AddBlock(40, 30);
    Test.Host.MoveMouse(Form, 208, 158);
    // The polls come every 10 ms. After 3 + 1000 + 1000 ms the clock is 3 ms past a poll, so the
    // next is 7 ms away. The 6 + 1 ms below complete 2010 ms and Leave adds 10, which starts each
    // case at the same point of the rhythm. Changing one of these times means changing the others.
    Test.Host.Advance(3);  // off the rhythm of the polls
    Test.Host.Advance(1000);
    const int wakeups = Test.Host.Wakeups;
    Test.Host.Advance(1000);
    EXPECT_EQ(Test.Host.Wakeups, wakeups) << "an idle pointer wakes nothing";
    c.bringOver(block);
    Test.Host.Advance(6);
    EXPECT_FALSE(block.Hovered()) << "not before the next poll, 7 ms on";
    Test.Host.Advance(1);
    EXPECT_TRUE(block.Hovered());
    EXPECT_TRUE(ShowsFace(block, HoverFace(true)));
    Leave(block);
    // The next case puts a new block at the same place, so this one must not be drawn there.
    block.Hide();
  }
}

TEST_F(ButtonTest, HiddenButtonKeepsPollingAndShowsTheHoverFaceAsSoonAsItIsShown) {
  TKX_Button& block = AddBlock(40, 30);
  block.Hide();
  // The poll goes by the button's bounds and not by whether it is visible.
  Act(block, TAction::Hover);
  EXPECT_TRUE(block.Hovered());
  block.Show();
  // No time passes between Show and this paint, so the hover face can only come from the state
  // found while the button was hidden.
  Test.Host.ProcessPendingPaints();
  EXPECT_TRUE(ShowsFace(block, HoverFace(true)));
}

// ---- Events ----

TEST_F(ButtonTest, MouseEventsFireAfterTheButtonsOwnHandling) {
  TKX_Button& button = Add(Bounds(40, 30, 75, 25));
  const TBitmap atRest = Grab(button);
  std::vector<std::string> log;
  TBitmap seenOnDown;
  // The suffix is empty for the right sender, so a wrong one makes the log differ from the
  // expected strings.
  const auto from = [&](TObject* sender) { return sender == &button ? "" : " from elsewhere"; };
  button.OnMouseDown = [&](TObject* sender, TMouseButton mouseButton, TShiftState shift, int x, int y) {
    log.push_back("down " + std::to_string(mouseButton) + " " + std::to_string(x) + "," + std::to_string(y) +
                  (button.Pressed() ? " pressed" : "") + ((shift & ssLeft) ? " left held" : "") + from(sender));
    seenOnDown = Grab(button);
  };
  button.OnMouseMove = [&](TObject* sender, TShiftState, int x, int y) {
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y) + from(sender));
  };
  button.OnMouseUp = [&](TObject* sender, TMouseButton mouseButton, TShiftState, int x, int y) {
    log.push_back("up " + std::to_string(mouseButton) + " " + std::to_string(x) + "," + std::to_string(y) +
                  (button.Pressed() ? " pressed" : " released") + from(sender));
  };
  button.OnClick = [&](TObject*) { log.push_back("click"); };

  // No time is advanced in this sequence, so no poll runs and the two pictures differ through the
  // press alone, not through hover.
  Test.Host.MoveMouse(Form, 52, 35);
  Test.Host.PressMouse(Form, 52, 35);
  const TBitmap pressed = Grab(button);
  Test.Host.MoveMouse(Form, 53, 36);
  Test.Host.ReleaseMouse(Form, 53, 36);

  // Positions are relative to the button: 52 - 40 = 12 and 35 - 30 = 5. OnClick comes before
  // OnMouseUp, and a small move inside the button between press and release does not cancel the
  // click. The left button is logged as 0.
  const std::vector<std::string> expected = {"move 12,5", "down 0 12,5 pressed left held", "move 13,6", "click",
                                             "up 0 13,6 released"};
  EXPECT_EQ(log, expected);
  EXPECT_NE(pressed.Pixels, atRest.Pixels);
  EXPECT_EQ(seenOnDown.Pixels, pressed.Pixels) << "the pressed face is shown before OnMouseDown runs";
}

TEST_F(ButtonTest, OnPaintHandlerDrawsOverTheFinishedButton) {
  TKX_Button& block = AddBlock(40, 30);
  int paints = 0;
  block.OnPaint = [&](TObject* sender) {
    ++paints;
    EXPECT_EQ(sender, &block);
    block.Canvas().Brush.Style = bsSolid;
    block.Canvas().Brush.Color = 0x00FF00FF;
    // The right and bottom edges are not filled, so the mark covers columns and rows 6 to 10, as
    // the model below expects.
    block.Canvas().FillRect({6, 6, 11, 11});
  };
  // Repaint draws before it returns, so the count can be checked straight away. The handler was
  // set after the first paints and has not counted them.
  block.Repaint();
  EXPECT_EQ(paints, 1);
  EXPECT_TRUE(Shows(block, [](int x, int y) {
    const bool mark = x >= 6 && x < 11 && y >= 6 && y < 11;
    return mark ? 0x00FF00FF : BlockPixel(RestFace(true), x, y);
  }));
}

// ---- Properties ----

TEST_F(ButtonTest, EverySetterRepaintsAtOnceEvenWithTheSameValueButNotWhenHidden) {
  TKX_Button& button = Add(Bounds(40, 30, 75, 25));
  // Each entry hands the property the value it already has, so a setter that skipped equal values
  // would fail here.
  const std::pair<const char*, std::function<void()>> setters[] = {
      {"Caption", [&] { button.SetCaption(button.Caption()); }},
      {"Flat", [&] { button.SetFlat(button.Flat()); }},
      {"ImageList", [&] { button.SetImageList(button.ImageList()); }},
      {"ImageIndex", [&] { button.SetImageIndex(button.ImageIndex()); }},
      {"Variables", [&] { button.SetVariables(button.Variables()); }},
  };
  for (const auto& [name, set] : setters) {
    SCOPED_TRACE(name);
    button.Show();
    Test.Host.ProcessPendingPaints();
    int frames = Frames();
    set();
    EXPECT_EQ(Frames(), frames + 1);
    button.Hide();
    // Hiding causes a paint of the form itself. It is carried out before the count is read again,
    // or it would be taken for the setter's.
    Test.Host.ProcessPendingPaints();
    frames = Frames();
    set();
    EXPECT_EQ(Frames(), frames);
  }
}

TEST_F(ButtonTest, ImageListSetterKeepsOnlyAnIndexTheNewListHolds) {
  TImageList& one = AddImages(16, 1);
  TImageList& two = AddImages(16, 2);
  TKX_Button& button = Add(Bounds(40, 30, 75, 25));
  button.Hide();  // no paint, so no paint resets the index either
  struct Case {
    int index;
    TImageList* list;
    int expected;
  };
  // An index survives if it is at least 0 and below the new list's count: 1 stays with the list of
  // two and becomes -1 with the list of one. Without a list no index is valid.
  const Case cases[] = {{0, &two, 0}, {1, &two, 1}, {1, &one, -1}, {0, &one, 0},
                        {0, nullptr, -1}, {-1, &two, -1}, {5, &two, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index << ", list of "
                                    << (c.list != nullptr ? c.list->Count() : 0));
    // The index goes first because the list setter is the one that checks it; the index setter
    // takes any number.
    button.SetImageIndex(c.index);
    button.SetImageList(c.list);
    EXPECT_EQ(button.ImageIndex(), c.expected);
    EXPECT_EQ(button.ImageList(), c.list);
  }
}

TEST_F(ButtonTest, AnImageIndexTheListLacksDrawsNothingAndIsForgottenAfterThePaint) {
  TImageList& one = AddImages(16, 1);
  struct Case {
    const char* name;
    TImageList* list;
    int index;
  };
  const Case cases[] = {{"past the end of the list", &one, 1}, {"no list", nullptr, 0}};
  int top = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKX_Button& button = Add(Bounds(40, top, 75, 25));
    top += 30;
    const TBitmap plain = Grab(button);
    // The list is set before the index, as setting it afterwards would already turn the index into
    // -1 and leave nothing for the paint to handle.
    button.SetImageList(c.list);
    // While the button is hidden the setter does not paint, which leaves time to read the stored
    // index before a paint resets it.
    button.Hide();
    button.SetImageIndex(c.index);
    EXPECT_EQ(button.ImageIndex(), c.index) << "stored without a check";
    button.Show();
    Test.Host.ProcessPendingPaints();
    EXPECT_EQ(button.ImageIndex(), -1);
    EXPECT_TRUE(ShowsBitmap(button, plain));
  }
}

// ---- Caption and image ----

TEST_F(ButtonTest, CaptionAndImageAreCentredAsOneGroupHalvingTowardZero) {
  TImageList& images = AddImages(16, 1);
  const std::string caption = "Visit website";
  struct Case {
    const char* name;
    int spare;  // button width less caption width
    bool image;
    int captionX, imageX;
  };
  // Half the spare width goes to the left, rounded toward zero: 21 gives 10 and -31 gives -15, not
  // -16. With an image, 16 + 4 pixels come off first: 41 - 20 = 21 puts the image at 10 and the
  // caption at 10 + 20 = 30.
  const Case cases[] = {
      {"even spare width", 20, false, 10, 0},
      {"odd spare width", 21, false, 10, 0},
      {"caption wider than the button", -31, false, -15, 0},
      {"image, gap and caption", 40, true, 30, 10},  // the caption moves right by 16 + 4
      {"image, gap and caption, odd", 41, true, 30, 10},
  };
  const TSize text = Measure(caption);
  int top = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKX_Button& button = Add(Bounds(40, top, text.Width + c.spare, 25));
    top += 35;
    button.SetImageList(&images);
    TContent content;
    content.CaptionAt = {c.captionX, (25 - text.Height) / 2};
    content.CaptionColor = FontColor;
    if (c.image) {
      content.Image = 0;
      // The image is 16 high on a 25-pixel button, and of the 9 spare rows 5 go above it. The
      // caption's top, by contrast, is rounded toward zero.
      content.ImageAt = {c.imageX, 5};
    }
    const TBitmap expected = Expect(button, caption, c.image ? 0 : -1, content);
    EXPECT_TRUE(ShowsBitmap(button, expected));
  }
}

TEST_F(ButtonTest, ImageAloneIsCentredWithTheOddPixelAbove) {
  struct Case {
    int size, height;
    TPoint at;
  };
  // Across, the odd pixel goes to the right: (75 - 16) / 2 gives 29. Down, half the spare height
  // is rounded up: 25 - 16 = 9 gives 5, 15 - 16 = -1 gives 0, and 14 - 16 = -2 gives -1, where the
  // image sticks out at both ends.
  const Case cases[] = {{16, 25, {29, 5}}, {16, 24, {29, 4}}, {16, 17, {29, 1}}, {16, 16, {29, 0}},
                        {16, 15, {29, 0}}, {16, 14, {29, -1}}, {24, 25, {25, 1}}};
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << "-pixel image on a " << c.height << "-pixel-high button");
    // Four buttons to a row, 95 apart; the fourth ends at 5 + 285 + 75 = 365, inside the form.
    TKX_Button& button = Add(Bounds(5 + 95 * (i % 4), 10 + 35 * (i / 4), 75, c.height));
    ++i;
    button.SetImageList(&AddImages(c.size, 1));
    TContent content;
    content.Image = 0;
    content.ImageAt = c.at;
    const TBitmap expected = Expect(button, "", 0, content);
    EXPECT_TRUE(ShowsBitmap(button, expected));
  }
}

TEST_F(ButtonTest, DisabledButtonGreysItsCaptionAndImageOrDropsTheImage) {
  TImageList& images = AddImages(16, 1);
  const std::string caption = "Close";
  struct Case {
    bool noDisabledIcon;
    int captionX;
    int image;
  };
  // The button is 40 pixels wider than its caption.
  const Case cases[] = {{false, 30, 0}, {true, 20, -1}};
  // With 40 spare pixels the greyed image takes 16 + 4 of them, leaving 10 before the image and 30
  // before the caption. With the image dropped, the caption is centred alone at 40 / 2 = 20.
  const TSize text = Measure(caption);
  int top = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.noDisabledIcon ? "NoDisabledIcon set" : "NoDisabledIcon clear");
    Theme.SetNoDisabledIcon(c.noDisabledIcon);
    TKX_Button& button = Add(Bounds(40, top, text.Width + 40, 25));
    top += 30;
    button.SetImageList(&images);
    button.SetEnabled(false);
    Test.Host.ProcessPendingPaints();
    TContent content;
    content.CaptionAt = {c.captionX, (25 - text.Height) / 2};
    content.CaptionColor = FontDisabledColor;
    content.Image = c.image;
    content.ImageAt = {10, 5};
    content.ImageEnabled = false;
    // The button is given image 0 in both cases, while content may expect none; that difference is
    // what tests NoDisabledIcon.
    const TBitmap expected = Expect(button, caption, 0, content);
    EXPECT_TRUE(ShowsBitmap(button, expected));
  }
}

TEST_F(ButtonTest, CaptionColourAndBackgroundFollowTheState) {
  TFont font = Form.Font();
  font.Color = 0x00008000;
  // The buttons follow the form's font, so this green can turn up in a caption. It is expected
  // just in the enabled classic case, as the other cases take their colour from the theme or from
  // the grey for disabled text.
  Form.SetFont(font);
  // Something under the buttons, so that an opaque caption box shows.
  Form.OnPaint = [&](TObject*) {
    Form.Canvas().Brush.Color = 0x00FF00FF;
    // The painted half reaches down to row 100. The second row of buttons ends at 20 + 35 + 25 =
    // 80, so each button stands on it completely.
    Form.Canvas().FillRect({0, 0, Form.ClientWidth(), Form.ClientHeight() / 2});
  };
  const std::string caption = "START!";
  struct Case {
    const char* name;
    bool noVisualStyle, flat, enabled;
    TAction action;
    TColor color;
    bool opaque;
  };
  const Case cases[] = {
      {"at rest", false, false, true, TAction::Rest, FontColor, false},
      {"hovered", false, false, true, TAction::Hover, SelectedText, false},
      {"pressed", false, false, true, TAction::Press, SelectedText, false},
      {"disabled", false, false, false, TAction::Hover, FontDisabledColor, false},
      {"classic: the button's font", true, false, true, TAction::Hover, 0x00008000, false},
      {"classic disabled", true, false, false, TAction::Rest, ResolveColor(clGrayText), false},
      {"flat at rest: on a box", false, true, true, TAction::Rest, FontColor, true},
      {"flat hovered", false, true, true, TAction::Hover, SelectedText, false},
  };
  const TSize text = Measure(caption);
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Theme.SetNoVisualStyle(c.noVisualStyle);
    // A spare width of 20 puts the caption at 10 in each case, whatever the font measures.
    TKX_Button& button = Add(Bounds(5 + 95 * (i % 4), 20 + 35 * (i / 4), text.Width + 20, 25));
    ++i;
    button.SetFlat(c.flat);
    button.SetEnabled(c.enabled);
    Act(button, c.action);
    Test.Host.ProcessPendingPaints();
    TContent content;
    content.CaptionAt = {10, (25 - text.Height) / 2};
    content.CaptionColor = c.color;
    content.OpaqueCaption = c.opaque;
    const TBitmap expected = Expect(button, caption, -1, content);
    EXPECT_TRUE(ShowsBitmap(button, expected));
    Leave(button);
  }
}

// ---- Theme ----

TEST_F(ButtonTest, ThemeComponentOverridesThePaletteForTheButtonsThatNameIt) {
  TKX_Variables& own = Form.CreateComponent<TKX_Variables>();
  // Turning Default off takes the palette's values along and hands the palette back its
  // built-in ones, so the plain block shows the built-in one-part face.
  own.SetDefault(false);
  // The four gradient colours all differ, so swapping start and end or upper and lower part would
  // show. They are set after Default is off and must stay in this component; the plain block would
  // reveal a change to the palette.
  own.SetGradientStart3(0x000000FF);
  own.SetGradientEnd3(0x0000FF00);
  own.SetGradientStart4(0x00FF0000);
  own.SetGradientEnd4(0x00FFFFFF);
  own.SetLineColor(0x00000000);
  TKX_Button& themed = AddBlock(40, 30);
  themed.SetVariables(&own);
  TKX_Button& plain = AddBlock(80, 30);

  // The first value is true because this component took over the two-part setting that the fixture
  // had made.
  EXPECT_TRUE(ShowsFace(themed, {true, 0x000000FF, 0x0000FF00, 0x00FF0000, 0x00FFFFFF, 0x00000000}));
  // RestFace is called here, after the palette got its built-in values back, so it describes the
  // colours the plain block is now drawn with.
  EXPECT_TRUE(ShowsFace(plain, RestFace(false)));
}

}  // namespace

// ---- Keyboard focus ----

// The cue is drawn in the caption's colour, whatever the face makes it.
TEST_F(ButtonTest, FocusCueTakesTheCaptionsColour) {
  TKX_Button& button = Add(Bounds(10, 10, 100, 30));
  button.SetCaption("Go");
  // The button is the sole one on the form, so one Tab gives it the focus.
  Test.Host.PressKey(Form, VK_TAB);
  ASSERT_TRUE(button.Focused());
  // The pixel is in form coordinates, 3 in from the button's left and top edges, where the cue is
  // expected.
  EXPECT_EQ(Test.Host.ScreenPixel(Form, 13, 13), FontColor);
  Act(button, TAction::Hover);
  // Act let a poll pass, so the button has been repainted with the hover face and the cue must
  // have changed colour along with the caption.
  EXPECT_EQ(Test.Host.ScreenPixel(Form, 13, 13), SelectedText);
}
