// The score graph: its arithmetic and texts as plain values, then the pictures it leaves in the
// main window on the test host for stores of known scores.
#include "game/ScoreGraph.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/ScoreName.h"
#include "game/ScoreStore.h"
#include "game/SmoothLine.h"
#include "game/Unit1.h"
#include "kit/KX_Button.h"
#include "kit/KX_Color.h"
#include "platform/TApplication.h"
#include "platform/TCanvas.h"
#include "platform/TDateTime.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TPaintBox.h"
#include "platform/services/TLocale.h"
#include "platform/store/TRegistry.h"
#include "platform/test/TTestHost.h"
#include "tests/support/Languages.h"
#include "tests/support/ScreenGrab.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolProcess.h"
#include "tools/GameDriver.h"

namespace {

constexpr int W = 489;
constexpr int H = 361;

// ---- Arithmetic ----

TEST(ScoreScale, PlacesPointsOnTheGrid) {
  struct Case {
    const char* name;
    std::int32_t min, max;
    int count;
    int i;
    std::int64_t v;
    int x, y, labelY;
  };
  const Case cases[] = {
      // 10 then 30: s = 341 div 20 = 17, d = 469; the newer point is one column outside the box.
      {"two scores, older", 10, 30, 2, 0, 10, 20, 351, 344},
      {"two scores, newer", 10, 30, 2, 1, 30, 489, 11, 4},
      {"two scores, a label between", 10, 30, 2, 0, 11, 20, 334, 327},
      // 50 points drawn: d = 469 div 49 = 9.
      {"fifty points, second", 0, 100, 50, 1, 0, 29, 351, 344},
      {"fifty points, last", 0, 100, 50, 49, 100, 461, 51, 44},
      // A range of 341 still has a pixel per point; 342 and more has none.
      {"range 341", 0, 341, 2, 1, 341, 489, 10, 3},
      {"range 342", 0, 342, 2, 1, 342, 489, 351, 344},
      {"range beyond 32 bits of int", INT32_MIN, INT32_MAX, 2, 1, INT32_MAX, 489, 351, 344},
      // Flat: labels beside the middle line.
      {"flat", 7, 7, 3, 2, 7, 20 + 2 * 234, 351, 175},
      // A lone score below 0 is drawn unflat with no neighbour to space it from.
      {"one negative score", -5, 0, 1, 0, -5, 20, 351, 344},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TScoreScale scale = MakeScoreScale(W, H, c.min, c.max, c.count);
    EXPECT_EQ(scale.X(c.i), c.x);
    EXPECT_EQ(scale.Y(c.v), c.y);
    EXPECT_EQ(scale.LabelY(c.v), c.labelY);
  }
}

TEST(ScoreLabels, RangeBandsAndFirstMultiple) {
  const std::pair<std::int64_t, int> bands[] = {{0, 1},  {29, 1}, {30, 2},   {69, 2},
                                                {70, 5}, {119, 5}, {120, 10}, {4294967295LL, 10}};
  for (const auto& [range, step] : bands) {
    SCOPED_TRACE(range);
    EXPECT_EQ(LabelStep(range), step);
  }
  struct Case {
    std::int64_t min;
    int step;
    std::int64_t first;
  };
  const Case cases[] = {{10, 1, 10}, {11, 2, 12}, {12, 2, 12}, {7, 5, 10}, {-7, 5, -5}, {-10, 5, -10},
                        {-1, 10, 0}, {0, 10, 0},  {1, 10, 10}, {INT32_MIN, 10, -2147483640LL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << " step " << c.step);
    EXPECT_EQ(FirstLabelledValue(c.min, c.step), c.first);
  }
}

TEST(ScoreLabels, EveryDesignedLabelUpToTenThousandThenAtMostAThousand) {
  struct Case {
    std::int64_t min, max;
    TLabelRun expected;
  };
  const Case cases[] = {
      {10, 30, {10, 1, 21}},
      {-7, 0, {-7, 1, 8}},
      {11, 50, {12, 2, 20}},
      {0, 3000, {0, 10, 301}},
      // The widest range whose labels are all written as designed, and the first that is not.
      {0, 9999, {0, 10, 1000}},
      {0, 10000, {0, 20, 501}},
      // One stored extreme beside normal scores, and the whole span of 32 bits.
      {30, INT32_MAX, {30, 2147490, 1000}},
      {INT32_MIN, INT32_MAX, {-2147483640LL, 4294970, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << " to " << c.max);
    const TLabelRun run = LabelledValues(c.min, c.max);
    EXPECT_EQ(run.First, c.expected.First);
    EXPECT_EQ(run.Step, c.expected.Step);
    EXPECT_EQ(run.Count, c.expected.Count);
    EXPECT_LE(run.First + (run.Count - 1) * run.Step, c.max);
  }
}

TEST(AverageText, CutsToHundredthsAndDropsTrailingZeros) {
  struct Case {
    std::int64_t sum, count;
    const char* separator;
    const char* expected;
  };
  const Case cases[] = {
      {21, 5, ".", "4.2"},   {25, 2, ".", "12.5"}, {36, 3, ".", "12"},  {37, 3, ".", "12.33"},
      {1, 20, ".", "0.05"},  {2, 3, ".", "0.66"},  {0, 4, ".", "0"},    {21, 5, ",", "4,2"},
      // 0.29 is a hair below in binary; the cut must still keep its hundredths.
      {29, 100, ".", "0.29"}, {57, 100, ".", "0.57"},
      // Sums past 32 bits, and below zero, which only values written from outside give.
      {3LL * INT32_MAX, 3, ".", "2147483647"}, {-1, 20, ".", "-0.05"}, {-21, 5, ".", "-4.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sum << " / " << c.count);
    EXPECT_EQ(AverageText(c.sum, c.count, c.separator), c.expected);
  }
}

// ---- The graph in the main window ----

constexpr TRect Box{168, 112, 168 + W, 112 + H};

struct TLabelAt {
  std::int64_t Value;
  int Y;
};

// Labels from first to last in steps of step, the first at y and each next dy further.
std::vector<TLabelAt> Labels(std::int64_t first, std::int64_t last, int step, int y, int dy) {
  std::vector<TLabelAt> labels;
  for (std::int64_t v = first; v <= last; v += step, y += dy) labels.push_back({v, y});
  return labels;
}

class ScoreGraphWindow : public ::testing::Test {
protected:
  TTempFolder Folder;
  TTestHost Host;
  TApplication App{Host};

  ScoreGraphWindow() {
    setenv("XDG_DATA_HOME", Folder.Path().c_str(), 1);
    StartBlinkshot(App);
  }

  // Stores scores oldest first, a second apart.
  void StoreScores(const std::vector<std::int32_t>& scores) {
    TRegistry store(ScoreStorePath());
    store.OpenKey(ScoresKey, true);
    for (std::size_t i = 0; i < scores.size(); ++i) {
      const int n = static_cast<int>(i);
      store.WriteInteger(ScoreValueName({2026, 3, 1, 10, n / 60, n % 60, 0}), scores[i]);
    }
  }

  // A value of another type, as another program could write it.
  void StoreRaw(const std::string& name, int type, const std::string& hex) {
    ASSERT_EQ(RunTool("RawValues", {"put", ScoreStorePath(), ScoresKey, name, std::to_string(type), hex})
                  .ExitCode,
              0);
  }

  void ShowGraph() { Host.ClickControl(*Form1->KX_Button4); }

  // Points the program at a store of its own in folder, fills it and shows the graph.
  void ShowGraphOf(const TTempFolder& folder, const std::vector<std::int32_t>& scores) {
    setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
    StoreScores(scores);
    ShowGraph();
  }
  void GoBack() { Host.ClickControl(*Form1->KX_Button7); }

  TColor ShownInBox(int x, int y) const { return Host.ScreenPixel(*Form1, Box.Left + x, Box.Top + y); }
  std::vector<TColor> ShownBox() const {
    std::vector<TColor> pixels;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) pixels.push_back(ShownInBox(x, y));
    return pixels;
  }

  // The box as it should look: background, frame, then what draw adds in the box's font with
  // the pen in FontColor.
  TBitmap ExpectedBox(const std::function<void(TCanvas&)>& draw) const {
    TBitmap box(W, H, ColorToPixel(static_cast<std::uint32_t>(ResolveColor(FormColor))));
    TCanvas canvas(box);
    canvas.Font = Form1->PaintBox1->Font();
    canvas.Brush.Style = bsClear;
    canvas.Pen.Color = LineColor;
    canvas.Rectangle(0, 0, W, H);
    canvas.Pen.Color = FontColor;
    draw(canvas);
    return box;
  }

  static void DrawLabels(TCanvas& canvas, const std::vector<TLabelAt>& labels, int x = 2) {
    for (const TLabelAt& label : labels) canvas.TextOut(x, label.Y, std::to_string(label.Value));
  }

  testing::AssertionResult BoxShows(const TBitmap& expected) const { return ScreenShows(Host, *Form1, Box, expected); }

  bool FrameShown() const {
    for (int x = 0; x < W; ++x)
      if (ShownInBox(x, 0) != LineColor || ShownInBox(x, H - 1) != LineColor) return false;
    for (int y = 0; y < H; ++y)
      if (ShownInBox(0, y) != LineColor || ShownInBox(W - 1, y) != LineColor) return false;
    return true;
  }
};

TEST_F(ScoreGraphWindow, DrawsTheExpectedPictureForEachStore) {
  // Sixty games: the ten oldest hold the least and the greatest score, so they set the scale,
  // the labels and the average although they are not drawn.
  std::vector<std::int32_t> sixty = {1, 200, 60, 60, 60, 60, 60, 60, 60, 60};
  for (int i = 0; i < 50; ++i) sixty.push_back(50 + i);
  std::vector<TPoint> sixtyPoints;
  for (int i = 0; i < 50; ++i) sixtyPoints.push_back({20 + 9 * i, 351 - (50 + i - 1)});

  struct Case {
    const char* name;
    std::vector<std::int32_t> scores;
    std::vector<TPoint> points;  // the line's corners, oldest first
    std::vector<TLabelAt> labels;
    std::string average;
  };
  const Case cases[] = {
      {"10 then 30", {10, 30}, {{20, 351}, {489, 11}}, Labels(10, 30, 1, 344, -17), "Average score: 20"},
      // min 1, max 200: s = 341 div 199 = 1, labels at multiples of 10. The average is written
      // with the decimal separator of the machine's locale.
      {"sixty games", sixty, sixtyPoints, Labels(10, 200, 10, 335, -10),
       "Average score: 73" + DecimalSeparator() + "43"},
      // s = 0: every point on the bottom line and every label on one another.
      {"range of 400", {0, 400}, {{20, 351}, {489, 351}}, Labels(0, 400, 10, 344, 0), "Average score: 200"},
      // A range of 30 labels even values only.
      {"range of 30", {5, 35, 20}, {{20, 351}, {254, 21}, {488, 186}}, Labels(6, 34, 2, 333, -22),
       "Average score: 20"},
      // A lone score below 0, which no game writes: labels from it up to 0 and no line to draw.
      {"one negative score", {-5}, {{20, 351}}, Labels(-5, 0, 1, 344, -68), "Average score: -5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder store;
    ShowGraphOf(store, c.scores);
    const TBitmap expected = ExpectedBox([&](TCanvas& canvas) {
      for (std::size_t i = 1; i < c.points.size(); ++i) {
        const TPoint a = c.points[i - 1];
        const TPoint b = c.points[i];
        DrawSmoothLine(FontColor, canvas, static_cast<float>(a.X), static_cast<float>(a.Y), static_cast<float>(b.X),
                       static_cast<float>(b.Y));
      }
      DrawLabels(canvas, c.labels);
    });
    EXPECT_TRUE(BoxShows(expected));
    EXPECT_EQ(Form1->Label3->Caption(), c.average);
    // In words: the average, then the scores the line goes through.
    std::string described = c.average + ". Scores, oldest to newest:";
    const std::size_t first = c.scores.size() > 50 ? c.scores.size() - 50 : 0;
    for (std::size_t i = first; i < c.scores.size(); ++i)
      described += (i == first ? " " : ", ") + std::to_string(c.scores[i]);
    EXPECT_EQ(Form1->PaintBox1->AccessibleDescription(), described + ".");
    EXPECT_TRUE(Host.MessageBoxes.empty());
    GoBack();
  }
}

TEST_F(ScoreGraphWindow, TheWholeSpanOfScoresPaintsItsBoundedLabels) {
  // Once a paint that wrote a label for every tenth of four billion values.
  StoreScores({INT32_MIN, INT32_MAX});
  ShowGraph();
  const TLabelRun run = LabelledValues(INT32_MIN, INT32_MAX);
  ASSERT_LE(run.Count, MaxValueLabels);
  const TBitmap expected = ExpectedBox([&](TCanvas& canvas) {
    canvas.MoveTo(20, 351);
    DrawSmoothLine(FontColor, canvas, 20.0f, 351.0f, 489.0f, 351.0f);
    for (std::int64_t i = 0; i < run.Count; ++i) canvas.TextOut(2, 344, std::to_string(run.First + i * run.Step));
  });
  EXPECT_TRUE(BoxShows(expected));
  EXPECT_EQ(Form1->Label3->Caption(), "Average score: -0" + DecimalSeparator() + "5");
  EXPECT_TRUE(Host.MessageBoxes.empty());
}

TEST_F(ScoreGraphWindow, LineRunsThroughBothPointsOfTwoScores) {
  StoreScores({10, 30});
  ShowGraph();
  // Independently of how the line is shaded: every column it crosses inside the frame has a
  // pixel of the line within a pixel of its exact course from (20, 351) to (489, 11).
  const TColor background = ResolveColor(FormColor);
  for (int x = 21; x < W - 1; ++x) {
    SCOPED_TRACE(x);
    const int exact = static_cast<int>(std::floor(351.0 - (x - 20) * 340.0 / 469.0));
    bool touched = false;
    for (int y = exact - 1; y <= exact + 2; ++y) touched |= ShownInBox(x, y) != background;
    EXPECT_TRUE(touched);
  }
}

TEST_F(ScoreGraphWindow, FlatScoresDrawAPenLineAcrossTheMiddle) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> scores;
    int lastX;  // a second pass of the pen draws back from the right end and so includes it
  };
  const Case cases[] = {{"one score", {7}, W - 11}, {"three equal scores", {7, 7, 7}, W - 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder store;
    ShowGraphOf(store, c.scores);
    const TBitmap expected = ExpectedBox([&](TCanvas& canvas) {
      canvas.MoveTo(20, H / 2);
      canvas.LineTo(c.lastX + 1, H / 2);
      canvas.TextOut(2, H / 2 - 5, "7");
    });
    EXPECT_TRUE(BoxShows(expected));
    EXPECT_EQ(Form1->Label3->Caption(), "Average score: 7");
    GoBack();
  }
}

TEST_F(ScoreGraphWindow, NoScoresSaysSoAndLeavesTheAverageAlone) {
  Form1->Label3->SetCaption("Average score: 3");
  ShowGraph();
  const TBitmap expected = ExpectedBox([](TCanvas& canvas) { canvas.TextOut(10, 10, "No scores found."); });
  EXPECT_TRUE(BoxShows(expected));
  EXPECT_EQ(Form1->Label3->Caption(), "Average score: 3");
  EXPECT_EQ(Form1->PaintBox1->AccessibleDescription(), "No scores found.");
  EXPECT_TRUE(FrameShown());
  // Showing the graph made the scores key.
  EXPECT_TRUE(TRegistry(ScoreStorePath()).OpenKey(ScoresKey, false));
}

// The note, the average and the store's complaint, each a whole sentence in the player's language.
TEST_F(ScoreGraphWindow, SpeaksThePlayersLanguage) {
  SpeakLanguage("de");
  ShowGraph();
  EXPECT_TRUE(BoxShows(ExpectedBox([](TCanvas& canvas) { canvas.TextOut(10, 10, "Keine Ergebnisse gefunden."); })));
  GoBack();
  StoreScores({10, 30});
  ShowGraph();
  EXPECT_EQ(Form1->Label3->Caption(), "Durchschnitt: 20");
  GoBack();
  StoreRaw("2026*03*01*11*00*00*000", 1, "61626300");
  ShowGraph();
  EXPECT_EQ(Host.MessageBoxes.size(), 1u);
  if (!Host.MessageBoxes.empty()) {
    EXPECT_EQ(Host.MessageBoxes[0].Text, "Ungültiger Datentyp für „2026*03*01*11*00*00*000“");
  }
  SpeakLanguage("en");
}

// Root passes every permission check, so when the tests run as root the unwritable store is
// shown by a child process running as the unprivileged user "nobody".
constexpr uid_t Nobody = 65534;

TEST_F(ScoreGraphWindow, AStoreThatCannotBeWrittenStillShowsItsScores) {
  struct Case {
    const char* name;
    mode_t folderMode, fileMode;
  };
  const Case cases[] = {{"read-only file", 0700, 0400}, {"read-only folder", 0500, 0600}};
  const uid_t owner = geteuid() == 0 ? Nobody : geteuid();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder home;
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    StoreScores({10, 30});
    const std::string folder = home.Path() + "/blinkshot";
    const std::string store = ScoreStorePath();
    ASSERT_EQ(chmod(home.Path().c_str(), 0711), 0);
    for (const std::string& file : {folder, store, store + "-wal", store + "-shm"})
      ASSERT_EQ(chown(file.c_str(), owner, owner), 0) << file;
    ASSERT_EQ(chmod(store.c_str(), c.fileMode), 0);
    ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
    EXPECT_EXIT(
        {
          if (geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0)) std::_Exit(3);
          ShowGraph();
          std::fprintf(stderr, "%s\n", Form1->Label3->Caption().c_str());
          std::_Exit(Host.MessageBoxes.empty() ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "^Average score: 20\n$");
  }
}

TEST_F(ScoreGraphWindow, UnreadableScoreIsReportedOncePerShowing) {
  StoreScores({10, 30});
  ShowGraph();
  ASSERT_EQ(Form1->Label3->Caption(), "Average score: 20");
  GoBack();

  StoreRaw("2026*03*01*11*00*00*000", 1, "61626300");  // "abc" as a string
  ShowGraph();
  ASSERT_EQ(Host.MessageBoxes.size(), 1u);
  EXPECT_EQ(Host.MessageBoxes[0].Caption, "Blinkshot");
  EXPECT_EQ(Host.MessageBoxes[0].Text, "Invalid data type for '2026*03*01*11*00*00*000'");
  // The paint ended at the reading: the frame and nothing else, and the last average stays.
  EXPECT_TRUE(BoxShows(ExpectedBox([](TCanvas&) {})));
  EXPECT_EQ(Form1->Label3->Caption(), "Average score: 20");

  // The repaints that closing a message box brings do not raise another.
  for (int i = 0; i < 3; ++i) {
    Form1->Repaint();
    Host.ProcessPendingPaints();
  }
  EXPECT_EQ(Host.MessageBoxes.size(), 1u);
  EXPECT_TRUE(FrameShown());

  GoBack();
  ShowGraph();
  EXPECT_EQ(Host.MessageBoxes.size(), 2u);

  // After a game, "Continue" is a new showing too.
  GoBack();
  PlayGame(Host, 3);
  Host.ClickControl(*Form1->KX_Button2);
  EXPECT_EQ(Host.MessageBoxes.size(), 3u);
}

// A repaint reads the store again only when it changed; a change from anywhere shows at once.
TEST_F(ScoreGraphWindow, AScoreWrittenSinceTheLastPaintShowsAtTheNextOne) {
  struct Case {
    const char* writer;
    std::function<void()> write;
  };
  const Case cases[] = {
      // Another copy of the program, on a connection of its own.
      {"another process",
       [this] { StoreRaw("2026*03*01*11*00*00*000", 4, "32000000"); }},
      // This process, through the connection the graph reads on.
      {"this process",
       [] {
         TRegistry store(ScoreStorePath());
         store.OpenKey(ScoresKey, true);
         store.WriteInteger("2026*03*01*11*00*00*000", 50);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    TTempFolder home;
    ShowGraphOf(home, {10, 30});
    Form1->Repaint();
    ASSERT_EQ(Form1->Label3->Caption(), "Average score: 20");
    const std::vector<TColor> before = ShownBox();

    c.write();
    Form1->Repaint();
    EXPECT_EQ(Form1->Label3->Caption(), "Average score: 30");
    EXPECT_EQ(Form1->PaintBox1->AccessibleDescription(), "Average score: 30. Scores, oldest to newest: 10, 30, 50.");
    EXPECT_NE(ShownBox(), before);
    GoBack();
  }
}

// The store is looked at again at every paint: one that cannot be read any more says so at
// the next paint, and is not shown as it was.
TEST_F(ScoreGraphWindow, AStoreMadeUnreadableBetweenTwoPaintsTellsTheReadError) {
  struct Case {
    const char* name;
    std::function<void(const std::string& store)> spoil;
  };
  const Case cases[] = {
      {"writable by others", [](const std::string& store) { ASSERT_EQ(chmod(store.c_str(), 0666), 0); }},
      {"moved away behind a link",
       [](const std::string& store) {
         ASSERT_EQ(std::rename(store.c_str(), (store + ".moved").c_str()), 0);
         ASSERT_EQ(symlink((store + ".moved").c_str(), store.c_str()), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder home;
    ShowGraphOf(home, {10, 30});
    ASSERT_EQ(Form1->Label3->Caption(), "Average score: 20");
    const std::size_t boxesBefore = Host.MessageBoxes.size();

    c.spoil(ScoreStorePath());
    Form1->Repaint();
    Host.ProcessPendingPaints();
    ASSERT_EQ(Host.MessageBoxes.size(), boxesBefore + 1);
    EXPECT_EQ(Host.MessageBoxes.back().Text, "Failed to get data for 'SOFTWARE\\QZ\\Blinkshot\\Scores'");
    EXPECT_TRUE(BoxShows(ExpectedBox([](TCanvas&) {})));
    GoBack();
  }
}

}  // namespace
