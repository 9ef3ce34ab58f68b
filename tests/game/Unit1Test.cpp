// The main window played on the test host: its screens, the timed game and the start-up steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/ScoreName.h"
#include "game/ScoreStore.h"
#include "game/Unit1.h"
#include "kit/KX_Button.h"
#include "kit/KX_Color.h"
#include "platform/TApplication.h"
#include "platform/TCanvas.h"
#include "platform/TTimer.h"
#include "platform/controls/TLabel.h"
#include "platform/menu/TPopupMenu.h"
#include "platform/store/TRegistry.h"
#include "platform/test/TTestHost.h"
#include "tests/support/ScreenGrab.h"
#include "tests/support/TempFolder.h"
#include "tools/GameDriver.h"

namespace {

using TNames = std::set<std::string>;

const TNames TitleScreen = {"Label2", "KX_Button3", "KX_Button4", "KX_Button5", "KX_Button6", "KX_Button8"};
const TNames GameScreen = {"KX_Button1"};
const TNames TimesUpScreen = {"Label1", "Label4", "KX_Button2"};
const TNames GraphScreen = {"PaintBox1", "Label3", "KX_Button7"};
const TNames InstructionsScreen = {"Memo1", "KX_Button7"};

// The area where the countdown is written.
constexpr TRect CountdownArea{0, 0, 60, 30};

class MainWindowTest : public ::testing::Test {
protected:
  TTempFolder Folder;
  TTestHost Host;
  TApplication App{Host};

  MainWindowTest() { setenv("XDG_DATA_HOME", Folder.Path().c_str(), 1); }

  void Start() { StartBlinkshot(App); }

  TNames Visible() const {
    TNames names;
    for (const TControl* control : Form1->Controls())
      if (control->Visible()) names.insert(control->Name);
    return names;
  }

  // The countdown area as it would look with text written in the window font, or empty.
  TBitmap ExpectedCountdown(const std::string& text) const {
    TBitmap expected(CountdownArea.Width(), CountdownArea.Height(), ColorToPixel(static_cast<std::uint32_t>(FormColor)));
    TCanvas canvas(expected);
    canvas.Font = Form1->Font();
    canvas.Brush.Color = FormColor;
    if (!text.empty()) canvas.TextOut(10, 10, text);
    return expected;
  }

  testing::AssertionResult CountdownShows(const std::string& text) const {
    return ScreenShows(Host, *Form1, CountdownArea, ExpectedCountdown(text));
  }

  std::vector<std::string> StoredScoreNames() {
    TRegistry store(ScoreStorePath());
    store.OpenKey(ScoresKey, false);
    return store.GetValueNames();
  }
};

// A title screen left alone costs no wake-ups, with the pointer off the window or resting on a
// button, once the hover face it calls for is shown.
TEST_F(MainWindowTest, TitleScreenLeftAloneWakesNothing) {
  Start();
  const TKX_Button& start = *Form1->KX_Button3;
  const TPoint onStart{start.Left() + 5, start.Top() + 5};
  for (const TPoint pointer : {TPoint{-50, -50}, onStart}) {
    Host.MoveMouse(*Form1, pointer.X, pointer.Y);
    Host.Advance(100);
    EXPECT_EQ(start.Hovered(), pointer == onStart);
    const int wakeups = Host.Wakeups;
    const int frames = Host.FrameCount(*Form1);
    Host.Advance(60000);
    EXPECT_EQ(Host.Wakeups, wakeups);
    EXPECT_EQ(Host.FrameCount(*Form1), frames);
  }
}

TEST_F(MainWindowTest, StartsThemedOnTheTitleScreen) {
  Start();
  EXPECT_EQ(Host.WindowCaption(*Form1), "Blinkshot");
  EXPECT_EQ(Form1->ClientWidth(), 822);
  EXPECT_EQ(Form1->ClientHeight(), 606);
  EXPECT_EQ(Form1->BorderStyle(), bsSingle);
  EXPECT_EQ(Form1->BorderIcons(), (TBorderIcons{.SystemMenu = true, .Minimize = true, .Maximize = false}));
  EXPECT_EQ(Host.WindowIcon(*Form1), "blinkshot");
  EXPECT_TRUE(Host.IsShowing(*Form1));
  EXPECT_EQ(Visible(), TitleScreen);
  EXPECT_EQ(Host.ScreenPixel(*Form1, 400, 40), FormColor);
  EXPECT_EQ(Form1->Font().Name, "Tahoma");
  EXPECT_EQ(Form1->Font().Color, FontColor);
  EXPECT_EQ(Form1->Label4->Font().Color, FontDisabledColor);
  EXPECT_TRUE(Form1->PopupMenu1->OwnerDraw);  // the tray menu has the kit's painter
  EXPECT_TRUE(Host.MessageBoxes.empty());
  EXPECT_TRUE(StoredScoreNames().empty());
}

TEST_F(MainWindowTest, HandlersSwitchBetweenExactlyTheScreensComponents) {
  Start();
  Host.ModalDriver = [](TForm& about) { about.Close(); };
  struct TStep {
    const char* Action;
    TKX_Button* TForm1::*Button;
    TNames Expected;
  };
  const TStep steps[] = {
      {"Scores", &TForm1::KX_Button4, GraphScreen},         {"Back", &TForm1::KX_Button7, TitleScreen},
      {"Instructions", &TForm1::KX_Button8, InstructionsScreen}, {"Back", &TForm1::KX_Button7, TitleScreen},
      {"About", &TForm1::KX_Button5, TitleScreen},          {"START!", &TForm1::KX_Button3, GameScreen},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Action);
    Host.ClickControl(*(Form1->*step.Button));
    Host.Advance(600);  // apart enough that no two clicks make a double click
    EXPECT_EQ(Visible(), step.Expected);
  }
  ClickBlock(Host);
  Host.Advance(15000);
  EXPECT_EQ(Visible(), TimesUpScreen);
  Host.Advance(ContinueGuard);
  Host.ClickControl(*Form1->KX_Button2);
  EXPECT_EQ(Visible(), GraphScreen);
  Host.Advance(600);
  Host.ClickControl(*Form1->KX_Button7);
  EXPECT_EQ(Visible(), TitleScreen);
}

// A click meant for the block that lands on "Continue" just after time is up must not take
// the score away unseen.
TEST_F(MainWindowTest, ContinueTakesNoClickForItsFirst400Ms) {
  Start();
  Host.ClickControl(*Form1->KX_Button3);
  ClickBlock(Host);
  Host.Advance(15000);
  ASSERT_EQ(Visible(), TimesUpScreen);
  Host.Advance(ContinueGuard - 1);
  Host.ClickControl(*Form1->KX_Button2);
  Host.PressKey(*Form1, VK_RETURN);
  EXPECT_EQ(Visible(), TimesUpScreen);
  Host.Advance(1);
  Host.PressKey(*Form1, VK_RETURN);  // a click here would be the second of a double click
  EXPECT_EQ(Visible(), GraphScreen);
}

TEST_F(MainWindowTest, KeysPressTheScreensMainButtonAndEscapeGoesBack) {
  Start();
  struct TStep {
    const char* Action;
    TVirtualKey Key;
    TNames Expected;
  };
  const TStep steps[] = {
      {"Escape on the title does nothing", VK_ESCAPE, TitleScreen},
      {"Enter starts a game", VK_RETURN, GameScreen},
      {"no key clicks the block", VK_SPACE, GameScreen},
      {"nor Escape", VK_ESCAPE, GameScreen},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Action);
    Host.PressKey(*Form1, step.Key);
    EXPECT_EQ(Visible(), step.Expected);
  }
  EXPECT_EQ(ClickCount, 0);
  ClickBlock(Host);
  Host.Advance(15000 + ContinueGuard);
  const TStep after[] = {
      {"Space continues to the graph", VK_SPACE, GraphScreen},
      {"Escape goes back", VK_ESCAPE, TitleScreen},
      {"Space starts a game", VK_SPACE, GameScreen},
  };
  for (const TStep& step : after) {
    SCOPED_TRACE(step.Action);
    Host.PressKey(*Form1, step.Key);
    EXPECT_EQ(Visible(), step.Expected);
  }
  Host.ClickControl(*Form1->KX_Button3);
}

TEST_F(MainWindowTest, BackFromTheInstructionsByEnterAndCtrlQEndsTheProgramFromAnyScreen) {
  Start();
  Host.ClickControl(*Form1->KX_Button8);
  Host.PressKey(*Form1, VK_RETURN);
  EXPECT_EQ(Visible(), TitleScreen);
  Host.PressKey(*Form1, 'Q');
  EXPECT_FALSE(Host.LoopQuit);
  Host.ClickControl(*Form1->KX_Button3);
  ClickBlock(Host);
  Host.PressKey(*Form1, 'Q', ssCtrl);
  EXPECT_TRUE(Host.LoopQuit);
  EXPECT_TRUE(StoredScoreNames().empty());
}

TEST_F(MainWindowTest, AWholeGameCountsDownFromTheFirstClickAndRecordsTheScore) {
  Start();
  std::vector<TBitmap> countdownFrames;
  Host.OnPresent = [&](const TForm&) { countdownFrames.push_back(GrabScreen(Host, *Form1, CountdownArea)); };

  Host.ClickControl(*Form1->KX_Button3);
  Host.Advance(5000);  // the armed game waits for its first click
  EXPECT_EQ(TimeLeft, GameTicks);
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_TRUE(CountdownShows(""));

  ClickBlock(Host);
  EXPECT_EQ(ClickCount, 1);
  EXPECT_TRUE(Form1->Timer1->Enabled());
  Host.Advance(TickInterval);
  EXPECT_EQ(TimeLeft, GameTicks - 1);
  EXPECT_TRUE(CountdownShows(std::to_string(GameTicks - 1)));

  Host.Advance((GameTicks - 2) * TickInterval);
  EXPECT_TRUE(CountdownShows("1"));
  Host.Advance(TickInterval - 50);
  ClickBlock(Host);  // in the last tick: still counted
  ClickBlock(Host);
  countdownFrames.clear();
  Host.Advance(50);

  EXPECT_EQ(TimeLeft, 0.0);
  EXPECT_EQ(ClickCount, 3);
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_EQ(Visible(), TimesUpScreen);
  EXPECT_EQ(Form1->Label4->Caption(), "3");
  ASSERT_FALSE(countdownFrames.empty());
  EXPECT_TRUE(PicturesMatch(countdownFrames.front(), ExpectedCountdown("0")));  // drawn at the last tick
  EXPECT_TRUE(CountdownShows(""));                                               // and gone after it

  TRegistry store(ScoreStorePath());
  store.OpenKey(ScoresKey, false);
  const auto names = store.GetValueNames();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], ScoreValueName(Host.LocalTime));
  EXPECT_EQ(store.ReadInteger(names[0]), 3);
}

// A tick, a click on the block or the pointer coming onto a button renders only the places
// that change, each on its own; what the window shows is what a whole repaint would show.
TEST_F(MainWindowTest, RendersOnlyWhatChanges) {
  Start();
  struct Case {
    const char* name;
    std::function<void()> prepare;
    // Does it, and gives the areas it must render: each of them, and nothing outside them.
    std::function<std::vector<TRect>()> act;
  };
  TKX_Button& scores = *Form1->KX_Button4;
  const Case cases[] = {
      {"the pointer onto a button", [] {},
       [&] {
         Host.MoveMouse(*Form1, scores.Left() + 5, scores.Top() + 5);
         Host.Advance(100);
         return std::vector<TRect>{scores.BoundsRect()};
       }},
      {"a click on the block",
       [&] {
         Host.MoveMouse(*Form1, -50, -50);
         StartGame(Host, 1);
         Host.Advance(TickInterval);
       },
       [&] {
         const TRect before = Form1->KX_Button1->BoundsRect();
         ClickBlock(Host);
         return std::vector<TRect>{before, Form1->KX_Button1->BoundsRect()};
       }},
      {"a countdown tick", [] {},
       [&] {
         Host.Advance(TickInterval);
         return std::vector<TRect>{Bounds(10, 10, 30, 20)};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    const std::size_t renderedBefore = Host.RenderedAreas(*Form1).size();
    const std::vector<TRect> expected = c.act();
    const std::vector<TRect>& rendered = Host.RenderedAreas(*Form1);
    ASSERT_GT(rendered.size(), renderedBefore);
    for (std::size_t i = renderedBefore; i < rendered.size(); ++i)
      EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                              [&](const TRect& area) { return area.Intersect(rendered[i]) == rendered[i]; }))
          << "rendered " << rendered[i].Left << "," << rendered[i].Top << " to " << rendered[i].Right << ","
          << rendered[i].Bottom;
    const TRect whole{0, 0, Form1->ClientWidth(), Form1->ClientHeight()};
    const TBitmap shown = GrabScreen(Host, *Form1, whole);
    Form1->Repaint();
    EXPECT_TRUE(PicturesMatch(shown, GrabScreen(Host, *Form1, whole)));
  }
}

TEST_F(MainWindowTest, ASecondGameStartsAfreshWithTheBlockWhereTheLastLeftIt) {
  Start();
  EXPECT_EQ(Form1->KX_Button1->BoundsRect(), Bounds(128, 56, 17, 17));
  PlayGame(Host, 4);
  const TRect lastPlace = Form1->KX_Button1->BoundsRect();
  Host.ClickControl(*Form1->KX_Button2);
  Host.ClickControl(*Form1->KX_Button7);
  Host.ClickControl(*Form1->KX_Button3);

  EXPECT_EQ(ClickCount, 0);
  EXPECT_EQ(TimeLeft, GameTicks);
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_EQ(Form1->KX_Button1->BoundsRect(), lastPlace);
  EXPECT_EQ(Visible(), GameScreen);
  EXPECT_TRUE(CountdownShows(""));
}

TEST_F(MainWindowTest, TheBlockAlwaysLandsInsideTheWindow) {
  Start();
  Host.ClickControl(*Form1->KX_Button3);
  int lowestLeft = 1000, highestLeft = 0, lowestTop = 1000, highestTop = 0;
  for (int i = 0; i < 3000; ++i) {
    ClickBlock(Host);
    const TControl& block = *Form1->KX_Button1;
    ASSERT_GE(block.Left(), 10);
    ASSERT_LE(block.Left(), 801);
    ASSERT_GE(block.Top(), 10);
    ASSERT_LE(block.Top(), 585);
    lowestLeft = std::min(lowestLeft, block.Left());
    highestLeft = std::max(highestLeft, block.Left());
    lowestTop = std::min(lowestTop, block.Top());
    highestTop = std::max(highestTop, block.Top());
  }
  // Spread over the whole window, not stuck in one place.
  EXPECT_LT(lowestLeft, 100);
  EXPECT_GT(highestLeft, 700);
  EXPECT_LT(lowestTop, 100);
  EXPECT_GT(highestTop, 500);
}

TEST_F(MainWindowTest, MissedClicksCountNothing) {
  Start();
  Host.ClickControl(*Form1->KX_Button3);
  Host.Click(*Form1, 400, 300);
  EXPECT_EQ(ClickCount, 0);
  EXPECT_FALSE(Form1->Timer1->Enabled());
}

TEST_F(MainWindowTest, ClosingDuringAGameEndsTheProgramWithoutRecording) {
  Start();
  Host.ClickControl(*Form1->KX_Button3);
  ClickBlock(Host);
  Host.Advance(1500);
  Host.RequestClose(*Form1);
  EXPECT_TRUE(Host.LoopQuit);
  EXPECT_TRUE(StoredScoreNames().empty());
}

TEST_F(MainWindowTest, ExitEndsTheProgram) {
  Start();
  Host.ClickControl(*Form1->KX_Button6);
  EXPECT_TRUE(Host.LoopQuit);
}

TEST_F(MainWindowTest, EachStartRecordsTheProgramPath) {
  Host.ExePath = "/usr/games/blinkshot";
  Start();
  TRegistry store(ScoreStorePath());
  ASSERT_TRUE(store.OpenKey(ProgramKey, false));
  EXPECT_EQ(store.GetValueNames(), std::vector<std::string>{""});
}

// Checking the store and writing the program's path wait for the first frame; a damaged store
// is still moved aside and told, and the path written into the fresh store.
TEST_F(MainWindowTest, TheStoreIsCheckedAndThePathWrittenRightAfterTheFirstFrame) {
  Host.ExePath = "/usr/games/blinkshot";
  const std::string path = ScoreStorePath();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const std::string damaged(10000, 'x');
  std::ofstream(path) << damaged;
  std::optional<bool> untouchedAtFirstFrame;
  Host.OnPresent = [&](const TForm&) {
    if (!untouchedAtFirstFrame)
      untouchedAtFirstFrame = Host.MessageBoxes.empty() && std::filesystem::exists(path) &&
                              std::filesystem::file_size(path) == damaged.size();
  };
  Start();
  EXPECT_EQ(untouchedAtFirstFrame, true);
  ASSERT_EQ(Host.MessageBoxes.size(), 1u);
  EXPECT_TRUE(Host.MessageBoxes[0].Text.starts_with("The score store " + path + " was damaged. It has been moved to " +
                                                    path + ".corrupt-"))
      << Host.MessageBoxes[0].Text;
  TRegistry store(path);
  ASSERT_TRUE(store.OpenKey(ProgramKey, false));
  EXPECT_EQ(store.GetValueNames(), std::vector<std::string>{""});
}

// A file where the store's folder should be: no one, not even root, can create the store.
void BlockStore(const TTempFolder& folder) {
  const std::string blocked = folder.Path() + "/blocked";
  std::ofstream(blocked) << "not a folder";
  setenv("XDG_DATA_HOME", blocked.c_str(), 1);
}

// The program's path is its own bookkeeping: a store that cannot take it costs the player neither
// a message box nor the theme.
TEST_F(MainWindowTest, AStoreThatCannotBeWrittenAtStartIsOneLineOnStderrAndTheWindowIsThemed) {
  BlockStore(Folder);
  testing::internal::CaptureStderr();
  Start();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("Failed to set data for ''"), std::string::npos) << said;
  EXPECT_TRUE(Host.MessageBoxes.empty());
  EXPECT_EQ(Form1->Color(), FormColor);
  EXPECT_EQ(Form1->Font().Color, FontColor);
  EXPECT_EQ(Form1->Label4->Font().Color, FontDisabledColor);
  EXPECT_TRUE(Form1->PopupMenu1->OwnerDraw);
  EXPECT_EQ(Visible(), TitleScreen);
}

TEST_F(MainWindowTest, AScoreThatCannotBeWrittenIsReportedAndTheGameEndsNormally) {
  Start();
  Host.ClickControl(*Form1->KX_Button3);
  ClickBlock(Host);
  BlockStore(Folder);
  Host.Advance(15000);
  ASSERT_EQ(Host.MessageBoxes.size(), 1u);
  // Nor can the journal beside the store keep it, so the box says that too.
  EXPECT_TRUE(Host.MessageBoxes[0].Text.starts_with("Failed to set data for '" + ScoreValueName(Host.LocalTime) + "', "))
      << Host.MessageBoxes[0].Text;
  EXPECT_EQ(Visible(), TimesUpScreen);
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_EQ(Form1->Label4->Caption(), "1");
}

}  // namespace
