// The theme component: its properties as a window onto the palette or as its own values, the
// Default switch with its copies, and the palette's return to its built-in values.
#include "kit/KX_Variables.h"

#include <gtest/gtest.h>

#include "kit/KX_Color.h"
#include "tests/support/TestApp.h"

namespace {

// How many mirrored palette entries differ from their built-in values.
int EntriesOffBuiltIn() {
  int count = 0;
// Within each expansion, ::Name is the live palette variable and BuiltInPalette.Name the value it
// started from, so the sum grows by one for each entry that differs, however far apart the two
// values are.
#define KX_COUNT_CHANGED(Type, Name, BuiltIn) count += ::Name != BuiltInPalette.Name ? 1 : 0;
  KX_PALETTE_ENTRIES(KX_COUNT_CHANGED, KX_NOT_MIRRORED)
#undef KX_COUNT_CHANGED
  return count;
}

// A value unlike the built-in one, of the entry's type. Colours stay plain colours.
std::int32_t Other(std::int32_t builtIn) { return builtIn + 0x010101; }
// CheckProperty counts changed entries, so each overload must return a value that differs from its
// argument; an equal one would leave the count at 0 where 1 is expected.
bool Other(bool builtIn) { return !builtIn; }
// kxApplyAlways gives kxApplyNever and any other value gives kxApplyAlways, so the result differs
// from every possible input.
TKX_ApplyType Other(TKX_ApplyType builtIn) { return builtIn == kxApplyAlways ? kxApplyNever : kxApplyAlways; }

// Components on a shown window, so that the repaints they ask for are presented and counted.
// Every component on it puts the built-in palette back when the window goes.
class ThemeComponent : public testing::Test {
protected:
  // Must stay declared before Form, whose initialiser calls it: members are built in declaration
  // order.
  TTestApp Test;
  TForm& Form = Test.MakeForm();

  TKX_Variables& Add() { return Form.CreateComponent<TKX_Variables>(); }
  // A running total, so tests take a reading before a call and compare the difference.
  int Frames() const { return Test.Host.FrameCount(Form); }

  // Writes the property with Default on, off and on again, and checks where each value went.
  template <class T>
  void CheckProperty(TKX_Variables& variables, T (TKX_Variables::*read)() const,
                     void (TKX_Variables::*write)(T), const T& entry, T builtIn) {
    // Expects a palette that is wholly built-in on entry and leaves it so, with Default on. The
    // entry comes by reference to follow later changes, the built-in value by copy.
    const T other = Other(builtIn);
    variables.SetDefault(false);
    // Read after SetDefault, because that call repaints too and would otherwise be counted with
    // the write.
    int frames = Frames();
    (variables.*write)(other);
    EXPECT_EQ(EntriesOffBuiltIn(), 0) << "Default off: the palette is left alone";
    EXPECT_EQ((variables.*read)(), other);
    EXPECT_EQ(Frames(), frames + 1) << "every write repaints the window";

    variables.SetDefault(true);
    EXPECT_EQ(entry, other) << "off to on: the component's value becomes the palette's";
    EXPECT_EQ(EntriesOffBuiltIn(), 1) << "a property has only its own entry";

    // A fresh reading, since switching Default on has presented a frame since the last one.
    frames = Frames();
    (variables.*write)(builtIn);
    EXPECT_EQ(entry, builtIn) << "Default on: the write goes into the palette";
    EXPECT_EQ((variables.*read)(), builtIn);
    EXPECT_EQ(EntriesOffBuiltIn(), 0);
    EXPECT_EQ(Frames(), frames + 1);

    (variables.*write)(other);
    // The component has to copy the palette before resetting it; in the reverse order it would
    // keep the built-in value instead of the one just written.
    variables.SetDefault(false);
    EXPECT_EQ(entry, builtIn) << "on to off: the palette goes back to built-in";
    EXPECT_EQ((variables.*read)(), other) << "and the component keeps the palette's value";

    // Switching on pushes the kept value into the palette again, so the built-in value is written
    // after it. Without this the next property would start with one entry already changed.
    variables.SetDefault(true);
    (variables.*write)(builtIn);
  }
};

TEST_F(ThemeComponent, EachPropertyIsItsOwnPaletteEntryOrItsOwnValue) {
  TKX_Variables& variables = Add();
  int properties = 0;
// The same name gives the getter, the setter and the global entry; the leading :: selects the
// palette variable. Type is passed explicitly to fix the signatures of both member pointers.
#define KX_CHECK_PROPERTY(Type, Name, BuiltIn)                                                                        \
  {                                                                                                          \
    SCOPED_TRACE(#Name);                                                                                     \
    ++properties;                                                                                            \
    CheckProperty<Type>(variables, &TKX_Variables::Name, &TKX_Variables::Set##Name, ::Name,           \
                        BuiltInPalette.Name);                                                                \
  }
  KX_PALETTE_ENTRIES(KX_CHECK_PROPERTY, KX_NOT_MIRRORED)
#undef KX_CHECK_PROPERTY
  EXPECT_EQ(properties, 32) << "every palette entry but ShowCheckedIcon has a property";
}

TEST_F(ThemeComponent, CreatingOneLeavesThePaletteAsItWas) {
  // This first component has Default on, so the colour lands in the palette and not in the
  // component alone.
  Add().SetFontColor(0x00123456);
  TKX_Variables& second = Add();
  EXPECT_TRUE(second.Default());
  EXPECT_EQ(FontColor, 0x00123456);
  EXPECT_EQ(EntriesOffBuiltIn(), 1);
  EXPECT_EQ(second.FontColor(), 0x00123456) << "Default on reads the palette, whoever wrote it";
}

// What the main window's design does as it loads.
TEST_F(ThemeComponent, DoubleGradientWrittenWithDefaultOnReachesThePaletteAndRepaintsTheWindow) {
  TKX_Variables& variables = Add();
  int paints = 0;
  Form.OnPaint = [&](TObject*) { ++paints; };
  variables.SetDoubleGradient(kxApplyAlwaysButDown);
  EXPECT_EQ(DoubleGradient, kxApplyAlwaysButDown);
  EXPECT_EQ(EntriesOffBuiltIn(), 1);
  EXPECT_EQ(paints, 1) << "the window repaints at once, not later";
}

TEST_F(ThemeComponent, OffAndOnAgainRestoresItsValuesAndThoseWrittenMeanwhile) {
  TKX_Variables& variables = Add();
  variables.SetFontColor(0x00123456);
  variables.SetDoubleGradient(kxApplyAlwaysButDown);
  // The two written values move into the component as the palette is reset, which is why the next
  // count is 0.
  variables.SetDefault(false);
  EXPECT_EQ(EntriesOffBuiltIn(), 0);
  variables.SetGradientStart1(0x00654321);
  EXPECT_EQ(GradientStart1, BuiltInPalette.GradientStart1);

  variables.SetDefault(true);
  EXPECT_EQ(FontColor, 0x00123456);
  EXPECT_EQ(DoubleGradient, kxApplyAlwaysButDown);
  EXPECT_EQ(GradientStart1, 0x00654321);
  // The three are FontColor and DoubleGradient, kept at the switch to off, and GradientStart1,
  // written while off.
  EXPECT_EQ(EntriesOffBuiltIn(), 3);
}

TEST_F(ThemeComponent, TurningDefaultOffPutsBackBuiltInValuesAnotherComponentWrote) {
  TKX_Variables& other = Add();
  TKX_Variables& variables = Add();
  other.SetLineColor(0x00112233);
  variables.SetDefault(false);
  EXPECT_EQ(EntriesOffBuiltIn(), 0);
  EXPECT_EQ(variables.LineColor(), 0x00112233) << "it took the palette as it found it";
  // The other component still has Default on, so it reads the palette and sees the reset.
  EXPECT_EQ(other.LineColor(), BuiltInPalette.LineColor);
}

TEST_F(ThemeComponent, DestroyingOneRestoresThePaletteInEitherState) {
  for (const bool isDefault : {true, false}) {
    SCOPED_TRACE(isDefault ? "Default on" : "Default off");
    TKX_Variables& other = Add();
    {
      // Owned by no window: nothing to repaint.
      TKX_Variables variables(nullptr);
      // Set before the writes, because switching to off later would itself reset the palette and
      // hide what the destructor does.
      variables.SetDefault(isDefault);
      variables.SetLineColor(0x00112233);
      other.SetFontColor(0x00445566);
      // With Default on both colours are in the palette, two entries; with it off the line colour
      // stays in the component and only the other one's font colour counts, one entry.
      ASSERT_GE(EntriesOffBuiltIn(), 1);
    }
    // The inner scope has ended, so the destructor has already run.
    EXPECT_EQ(EntriesOffBuiltIn(), 0);
  }
}

TEST_F(ThemeComponent, WritingDefaultWithItsCurrentValueCopiesNothingButRepaints) {
  TKX_Variables& other = Add();
  TKX_Variables& variables = Add();

  variables.SetFontColor(0x00123456);
  int frames = Frames();
  variables.SetDefault(true);
  EXPECT_EQ(FontColor, 0x00123456);
  EXPECT_EQ(EntriesOffBuiltIn(), 1) << "its never-filled own values must not reach the palette";
  EXPECT_EQ(Frames(), frames + 1);

  variables.SetDefault(false);
  variables.SetFontColor(0x00654321);
  // The palette and the component now hold different colours, so a copy in either direction would
  // show up below.
  other.SetFontColor(0x00ABCDEF);
  frames = Frames();
  variables.SetDefault(false);
  EXPECT_EQ(variables.FontColor(), 0x00654321) << "the palette must not be copied again";
  EXPECT_EQ(FontColor, 0x00ABCDEF) << "nor the built-in values written back";
  EXPECT_EQ(Frames(), frames + 1);
}

}  // namespace
