// Labels sized to their text: the box holds every pixel of ink the text leaves, also where a bold
// or italic last letter reaches past the text's advance.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/TCanvas.h"
#include "platform/controls/TLabel.h"
#include "tests/support/TestApp.h"

namespace {

constexpr std::uint32_t White = ColorToPixel(0x00FFFFFF);

// One past the rightmost column of bitmap that is not white; 0 for none.
int InkEnd(const TBitmap& bitmap) {
  int end = 0;
  for (int y = 0; y < bitmap.Height; ++y)
    for (int x = bitmap.Width - 1; x >= end; --x)
      if (bitmap.Row(y)[x] != White) {
        end = x + 1;
        break;
      }
  return end;
}

// Every font and style the program's labels size themselves in, with a text of each ending in a
// letter whose ink leans or spreads to the right.
TEST(Label, SizedToItsTextItHoldsAllOfTheInk) {
  struct Case {
    TFont font;
    std::string text;
  };
  const Case cases[] = {
      {{.Name = "Tahoma", .Height = 11, .Bold = true}, "Blinkshot"},   // the about window's title
      {{.Name = "Tahoma", .Height = 11}, "Version 1.0"},
      {{.Name = "Tahoma", .Height = 11}, "Copyright (c) 2026 Blinkshot makers. Art"},
      {{.Name = "Tahoma", .Height = 10, .Bold = true}, "Average score: 17.5 at"},  // the graph's average
      {{.Name = "Tahoma", .Height = 11, .Italic = true}, "Leaning f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TTestApp test;
    TForm& form = test.MakeForm(600, 60);
    form.SetColor(0x00FFFFFF);
    TLabel& label = form.CreateComponent<TLabel>();
    label.SetBounds(10, 10, 0, 0);
    TFont font = c.font;
    font.Color = 0x00000000;
    label.SetFont(font);
    label.SetCaption(c.text);
    test.Host.ProcessPendingPaints();

    TBitmap unclipped(600, 60, White);
    TCanvas canvas(unclipped);
    canvas.Font = font;
    canvas.Brush.Style = bsClear;
    canvas.TextOut(10, 10, c.text);
    const int inkEnd = InkEnd(unclipped);
    EXPECT_EQ(InkEnd(test.Host.Screen(form)), inkEnd);
    // As wide as the text's advance or its ink, whichever reaches further, and no wider.
    EXPECT_EQ(label.Width(), std::max(canvas.TextWidth(c.text), inkEnd - 10));
  }
}

}  // namespace
