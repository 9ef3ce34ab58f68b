// The text engine: text is drawn exactly where it is measured, and small text keeps its words
// apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/FontSetup.h"
#include "platform/services/TTextEngine.h"

namespace {

constexpr TColor Paper = clWhite;
constexpr TColor Ink = clBlack;
constexpr int Margin = 8;  // paper around the text's box, for ink that leaves it

TFont FontOf(const char* name, int height, bool bold, bool italic) {
  TFont font;
  font.Name = name;
  font.Height = height;
  font.Bold = bold;
  font.Italic = italic;
  return font;
}

// Every face, size and style the program's screens use.
const TFont ProgramFonts[] = {
    FontOf("Tahoma", 10, true, false),   FontOf("Tahoma", 11, false, false), FontOf("Tahoma", 11, true, false),
    FontOf("Tahoma", 213, true, false),  FontOf("Segoe UI", 16, false, true), FontOf("Segoe UI", 18, false, true),
    FontOf("Segoe UI", 20, true, true),  FontOf("Segoe UI", 30, false, true), FontOf("Segoe UI", 100, true, true),
};

std::string Describe(const TFont& font) {
  return font.Name + " " + std::to_string(font.Height) + (font.Bold ? " bold" : "") + (font.Italic ? " italic" : "");
}

class TTextEngine : public testing::Test {
protected:
  static void SetUpTestSuite() { EnsureHeadlessGui(); }
};

// Blank paper for a text box width pixels wide, with a margin all round.
TBitmap PaperBitmap(const TFont& font, int width) {
  return TBitmap(width + 2 * Margin, MeasureFont(font).Height + 2 * Margin, ColorToPixel(Paper));
}

// Draws text with the left end of its box x pixels after the margin.
void Draw(TBitmap& bitmap, const TFont& font, std::string_view text, int x = 0) {
  RenderText(bitmap, {0, 0, bitmap.Width, bitmap.Height}, Margin + x, Margin, font, text, Ink);
}

std::vector<bool> InkedColumns(const TBitmap& bitmap) {
  std::vector<bool> inked(bitmap.Width, false);
  for (int y = 0; y < bitmap.Height; ++y)
    for (int x = 0; x < bitmap.Width; ++x)
      if (bitmap.Row(y)[x] != ColorToPixel(Paper)) inked[x] = true;
  return inked;
}

// The last inked column, or -1 on blank paper.
int LastInkedColumn(const std::vector<bool>& inked) {
  const auto last = std::find(inked.rbegin(), inked.rend(), true);
  return static_cast<int>(inked.rend() - last) - 1;
}

struct TGap {
  int Start = 0;  // first clear column
  int Width = 0;
};

// Runs of clear columns with ink on both sides.
std::vector<TGap> GapsBetweenInk(const std::vector<bool>& inked) {
  std::vector<TGap> gaps;
  const int end = static_cast<int>(inked.size());
  int x = static_cast<int>(std::find(inked.begin(), inked.end(), true) - inked.begin());
  while (x < end) {
    while (x < end && inked[x]) ++x;
    const int start = x;
    while (x < end && !inked[x]) ++x;
    if (x < end) gaps.push_back({start, x - start});
  }
  return gaps;
}

struct TLineGaps {
  std::vector<int> AtSpaces;  // one for each space; 0 where it left no clear column
  std::vector<int> BetweenLetters;
};

// The text drawn alone on paper for a box width pixels wide.
TBitmap Drawn(const TFont& font, std::string_view text, int width) {
  TBitmap bitmap = PaperBitmap(font, width);
  Draw(bitmap, font, text);
  return bitmap;
}

// [k]: the last inked column of the line's first k characters.
std::vector<int> InkEnds(const TFont& font, std::string_view line, int width) {
  std::vector<int> ends;
  for (std::size_t k = 0; k <= line.size(); ++k)
    ends.push_back(LastInkedColumn(InkedColumns(Drawn(font, line.substr(0, k), width))));
  return ends;
}

// Sorts the clear columns of a drawn line of ASCII text by the characters on either side of
// them, found from where the ink of each of the line's beginnings ends. A space owns the run that
// starts right after the ink of the words before it. Gaps beside punctuation and digits are left
// out: a "1" sits in a wide cell by design.
TLineGaps MeasureGaps(const TFont& font, std::string_view line) {
  const int width = MeasureTextWidth(font, line);
  const std::vector<int> inkEnds = InkEnds(font, line, width);
  std::vector<TGap> gaps = GapsBetweenInk(InkedColumns(Drawn(font, line, width)));
  TLineGaps sorted;
  for (std::size_t space = line.find(' '); space != std::string_view::npos; space = line.find(' ', space + 1)) {
    auto ownedBySpace = [&](const TGap& g) { return g.Start == inkEnds[space] + 1; };
    const auto gap = std::find_if(gaps.begin(), gaps.end(), ownedBySpace);
    sorted.AtSpaces.push_back(gap == gaps.end() ? 0 : gap->Width);
    if (gap != gaps.end()) gaps.erase(gap);
  }
  auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  for (const TGap& gap : gaps) {
    // The first character whose ink comes after the gap.
    auto endsBefore = [&](int end) { return end < gap.Start; };
    const auto inkAfter = std::partition_point(inkEnds.begin() + 1, inkEnds.end(), endsBefore);
    const std::size_t after = static_cast<std::size_t>(inkAfter - inkEnds.begin()) - 1;
    if (after > 0 && after < line.size() && isLetter(line[after - 1]) && isLetter(line[after]))
      sorted.BetweenLetters.push_back(gap.Width);
  }
  return sorted;
}

// The instructions screen, where words first ran together, and the score graph's label.
const std::vector<std::string> InstructionLines = {
    "Your target is to click a small block as much as possible",
    "withing fifteen seconds. However, the block is really small",
    "(17x17 pixels), there's pretty low contrast with the",
    "background and it jumps away after you clicked it. So you",
    "have to look it up before you can click it again.",
    "After the time's up, a graph will be displayed with all your",
    "scores, so you can compare them.",
    "Good luck!",
    "Average score: 12.33",
};

// A reader finds the words of small text by its spaces: each must be wider than any gap between
// two letters of a word, and at the sizes the screens use, wide enough to see at a glance.
TEST_F(TTextEngine, SpacesAreWiderThanEveryGapBetweenLettersOfAWord) {
  struct Case {
    TFont Font;
    std::vector<std::string> Lines;
    int MinSpace;  // clear columns a space leaves at the least
  };
  const Case cases[] = {
      {FontOf("Tahoma", 11, false, false), InstructionLines, 3},
      {FontOf("Tahoma", 10, true, false), InstructionLines, 3},
      // The thickened tails of a made-up bold "y" and "j" reach a pixel into the space before them.
      {FontOf("Tahoma", 11, true, false), InstructionLines, 2},
      // Slanted descenders ("g f") share columns across a space; one stays clear.
      {FontOf("Segoe UI", 16, false, true), {InstructionLines[0], InstructionLines[1]}, 1},
      // At 2x the canvas draws the same fonts at twice their em height: the spaces stay
      // wider than any gap between letters, and wide enough to see at a glance.
      {FontOf("Tahoma", 22, false, false), InstructionLines, 5},
      {FontOf("Tahoma", 20, true, false), InstructionLines, 6},
      {FontOf("Tahoma", 22, true, false), InstructionLines, 4},
      {FontOf("Tahoma", 17, false, false), InstructionLines, 4},  // 1.5x
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.Font));
    int narrowestSpace = 1000;
    int widestLetterGap = 0;
    for (const std::string& line : c.Lines) {
      const TLineGaps gaps = MeasureGaps(c.Font, line);
      for (int gap : gaps.AtSpaces) narrowestSpace = std::min(narrowestSpace, gap);
      for (int gap : gaps.BetweenLetters) widestLetterGap = std::max(widestLetterGap, gap);
    }
    EXPECT_GE(narrowestSpace, c.MinSpace);
    EXPECT_GT(narrowestSpace, widestLetterGap);
  }
}

// The canvas wraps words and moves the pen by measuring pieces of a text, and labels size
// themselves by measuring: a text must measure the sum of its parts, and each part must be drawn
// where the parts before it end.
TEST_F(TTextEngine, EachCharacterIsDrawnWhereTheTextBeforeItEnds) {
  const std::string text = "fifteen seconds, Time’s up! 12.33";
  for (const TFont& font : ProgramFonts) {
    SCOPED_TRACE(Describe(font));
    const int width = MeasureTextWidth(font, text);
    const TBitmap whole = Drawn(font, text, width);
    TBitmap pieces = PaperBitmap(font, width);
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = start + 1;
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;  // UTF-8 continuation
      const int before = MeasureTextWidth(font, std::string_view(text).substr(0, start));
      EXPECT_EQ(before + MeasureTextWidth(font, std::string_view(text).substr(start)), width) << "split at " << start;
      Draw(pieces, font, std::string_view(text).substr(start, end - start), before);
      start = end;
    }
    int differing = 0;
    for (std::size_t i = 0; i < whole.Pixels.size(); ++i) differing += whole.Pixels[i] != pieces.Pixels[i];
    EXPECT_EQ(differing, 0) << "pixels that differ";
  }
}

// A label's text must not be cut by the box measured for it. These letters have no tails or
// overhanging strokes in any of the faces, so all of their ink belongs inside the box.
TEST_F(TTextEngine, InkStaysInsideTheMeasuredBox) {
  const std::string text = "Blinkshot 100";
  for (const TFont& font : ProgramFonts) {
    SCOPED_TRACE(Describe(font));
    const int width = MeasureTextWidth(font, text);
    const TBitmap bitmap = Drawn(font, text, width);
    for (int y = 0; y < bitmap.Height; ++y)
      for (int x = 0; x < bitmap.Width; ++x)
        if (bitmap.Row(y)[x] != ColorToPixel(Paper)) {
          ASSERT_TRUE(x >= Margin && x < Margin + width && y >= Margin && y < Margin + MeasureFont(font).Height)
              << x - Margin << "," << y - Margin << " outside " << width << " x " << MeasureFont(font).Height;
        }
  }
}

}  // namespace

namespace {

// A background that differs at every pixel near the text, so that a drawing reused over the
// wrong pixels, or ink left outside what is reused, shows.
TBitmap Stripes(int width, int height, std::uint32_t seed) {
  TBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.Row(y)[x] = ColorToPixel((x * 7 + y * 13 + seed) * 2654435761u & 0xFFFFFFu);
  return bitmap;
}

// One colour a row, and in every fifth row odd pixels, never the first, at places that move
// with the row.
TBitmap Bands(int width, int height, std::uint32_t seed) {
  TBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    std::fill_n(bitmap.Row(y), width, ColorToPixel(0x102030u * seed + 0x030201u * static_cast<std::uint32_t>(y)));
    if (y % 5 == 0)
      for (int x = 1 + y % 7; x < width; x += 11 + y % 3) bitmap.Row(y)[x] = ColorToPixel(0xC0C0C0u ^ seed);
  }
  return bitmap;
}

// Texts drawn again are copied from the first drawing; the copy must be the whole drawing and
// only over the very pixels it was made on.
TEST(TTextEngineRepeats, DrawingTheSameTextAgainLeavesTheSamePixels) {
  EnsureHeadlessGui();
  TFont underlined = FontOf("Tahoma", 11, false, false);
  underlined.Underline = true;
  const TFont fonts[] = {ProgramFonts[0], ProgramFonts[3], ProgramFonts[6], ProgramFonts[8], underlined};
  for (const TFont& font : fonts) {
    for (const std::string text : {"Blinkshot", "fj/\xe2\x86\x92\xe4\xb8\xad", "12"}) {
      SCOPED_TRACE(Describe(font) + " " + text);
      const int width = MeasureTextWidth(font, text) + 2 * font.Height + 40;
      const int height = 3 * font.Height + 40;
      const TRect clips[] = {{0, 0, width, height}, {font.Height + 23, 0, width, height}};
      // Over stripes every pixel differs; over one plain colour, as most texts lie, all are alike;
      // over bands, as on a button's gradient, each row is alike but for a few odd pixels.
      const std::function<TBitmap(int, int, std::uint32_t)> papers[] = {
          Stripes, [](int w, int h, std::uint32_t seed) { return TBitmap(w, h, ColorToPixel(0x3F2F1Fu * seed)); },
          Bands};
      for (const auto& paper : papers) {
        for (const TRect& clip : clips) {
          std::vector<TBitmap> drawn;
          for (std::uint32_t seed : {1u, 1u, 2u, 1u}) {
            drawn.push_back(paper(width, height, seed));
            RenderText(drawn.back(), clip, font.Height + 20, font.Height + 20, font, text, 0x0000C0);
          }
          EXPECT_TRUE(drawn[1].Pixels == drawn[0].Pixels) << "drawn again over the same pixels";
          EXPECT_TRUE(drawn[3].Pixels == drawn[0].Pixels) << "drawn again after other pixels";
          EXPECT_FALSE(drawn[2].Pixels == drawn[0].Pixels);
        }
      }
    }
  }
}

// The copy is made only over the very pixels the text was drawn on: one pixel changed under its
// anti-aliased edge, anywhere in the patch, or one of the odd pixels of a banded paper, and the
// text is drawn afresh over it.
TEST(TTextEngineRepeats, OnePixelChangedUnderTheTextIsDrawnOverAfresh) {
  EnsureHeadlessGui();
  const TFont font = ProgramFonts[0];
  const std::string text = "Blinkshot";
  const int width = MeasureTextWidth(font, text) + 2 * font.Height + 40;
  const int height = 3 * font.Height + 40;
  const int x = font.Height + 20;
  const TBitmap papers[] = {TBitmap(width, height, ColorToPixel(0x00EFE8E4)), Bands(width, height, 1)};
  int freshDrawings = 0;
  for (const TBitmap& paper : papers) {
    TBitmap first = paper;
    RenderText(first, {0, 0, width, height}, x, x, font, text, 0x0000C0);
    // The edge pixels, neither paper nor ink: the first, the middle and the last of them, and
    // the first and the last over the bands' odd pixels.
    std::vector<std::size_t> edges;
    std::vector<std::size_t> overOdd;
    for (std::size_t i = 0; i < first.Pixels.size(); ++i) {
      if (first.Pixels[i] == paper.Pixels[i] || first.Pixels[i] == ColorToPixel(0x0000C0)) continue;
      edges.push_back(i);
      const std::uint32_t rowPixel = paper.Pixels[i - i % static_cast<std::size_t>(width)];
      if (paper.Pixels[i] != rowPixel) overOdd.push_back(i);
    }
    ASSERT_FALSE(edges.empty());
    ASSERT_EQ(overOdd.empty(), &paper == &papers[0]);
    std::vector<std::size_t> changes{edges.front(), edges[edges.size() / 2], edges.back()};
    if (!overOdd.empty()) changes.insert(changes.end(), {overOdd.front(), overOdd.back()});
    for (const std::size_t changed : changes) {
      SCOPED_TRACE(changed);
      TBitmap again = paper;
      again.Pixels[changed] = ColorToPixel(0x00102030);
      TBitmap fresh = again;
      RenderText(again, {0, 0, width, height}, x, x, font, text, 0x0000C0);
      // Another clip is another drawing, never kept before: it is traced anew. The clip's right
      // edge moves a pixel at each one, still beyond the ink.
      RenderText(fresh, {0, 0, width - ++freshDrawings, height}, x, x, font, text, 0x0000C0);
      EXPECT_TRUE(again.Pixels == fresh.Pixels);
    }
  }
}

}  // namespace
