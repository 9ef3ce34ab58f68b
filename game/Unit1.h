// The main window: the title screen, the timed game, the time's-up screen, the score graph and
// the instructions, each a fixed set of visible components switched by the handlers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/KeptScoreGraph.h"
#include "platform/TForm.h"

class TImageList;
class TKX_Button;
class TKX_Variables;
class TLabel;
class TMemo;
class TMenuItem;
class TPaintBox;
class TPendingScores;
class TPopupMenu;
class TTimer;
class TTrayIcon;

class TForm1 : public TForm {
public:
  explicit TForm1(TComponent* owner);

  // Visual components, bottom of the stack first.
  TPaintBox* PaintBox1 = nullptr;
  TLabel* Label4 = nullptr;          // the big score
  TKX_Button* KX_Button1 = nullptr;  // the block
  TLabel* Label1 = nullptr;          // "Time’s up!"
  TKX_Button* KX_Button2 = nullptr;  // "Continue"
  TKX_Button* KX_Button3 = nullptr;  // "START!"
  TKX_Button* KX_Button4 = nullptr;  // "Scores"
  TKX_Button* KX_Button5 = nullptr;  // "About"
  TKX_Button* KX_Button6 = nullptr;  // "Exit"
  TKX_Button* KX_Button7 = nullptr;  // "Back"
  TKX_Button* KX_Button8 = nullptr;  // "Instructions"
  TLabel* Label2 = nullptr;          // the title
  TLabel* Label3 = nullptr;          // the average score
  TMemo* Memo1 = nullptr;            // the instructions
  // Components without a shape.
  TTimer* Timer1 = nullptr;
  TKX_Variables* KX_Variables1 = nullptr;
  TTrayIcon* CoolTrayIcon1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;  // the tray icon's menu
  TMenuItem* N1 = nullptr;           // its title band, "Blinkshot v1.0"
  TMenuItem* ShowHidewindow1 = nullptr;
  TMenuItem* About1 = nullptr;
  TMenuItem* Exit1 = nullptr;
  TImageList* PngImageList1 = nullptr;  // the menu's pictures
  // The scores that wait for a busy store; they die with the window, and the journal keeps them.
  TPendingScores* PendingScores = nullptr;

  // ---- Handlers ----
  void FormCreate(TObject* Sender);
  void FormPaint(TObject* Sender);
  void FormKeyDown(TObject* Sender, TVirtualKey& Key, TShiftState Shift);
  void KX_Button1Click(TObject* Sender);  // the block
  void KX_Button2Click(TObject* Sender);  // "Continue"
  void KX_Button3Click(TObject* Sender);  // "START!"
  void KX_Button4Click(TObject* Sender);  // "Scores"
  void KX_Button5Click(TObject* Sender);  // "About"
  void KX_Button6Click(TObject* Sender);  // "Exit"
  void KX_Button7Click(TObject* Sender);  // "Back"
  void KX_Button8Click(TObject* Sender);  // "Instructions"
  void Timer1Timer(TObject* Sender);
  void PaintBox1Paint(TObject* Sender);
  void FormMinimize(TObject* Sender);
  void CoolTrayIcon1DblClick(TObject* Sender);  // also "Show/Hide window"
  void About1Click(TObject* Sender);
  void Exit1Click(TObject* Sender);

  // The countdown while a game runs, for assistive technologies to read; it is not announced
  // at every tick.
  std::string AccessibleDescription() const override;

  // The screens the window shows, each a fixed set of components; every other one is hidden.
  enum class TScreen { Title, Game, TimesUp, Graph, Instructions };

private:
  void LoadDesign();
  void CreateTitleScreen();
  void CreateGameScreens();
  void CreateTray();
  void BindHandlers();
  // A damaged store moved aside and told, and the program's path written.
  static void CheckStoreAfterStart();
  std::vector<TControl*> ScreenComponents(TScreen screen) const;
  // Shows the screen's components and hides those of every other screen.
  void ShowScreen(TScreen screen);
  // "START!", "Continue" or "Back", whichever the screen shows; none during a game.
  TKX_Button* ShownMainButton() const;
  // What a countdown tick from before to after repaints: the ink of both.
  TRect CountdownArea(const std::string& before, const std::string& after) const;
  // The graph comes up anew: a score it cannot read is reported once more.
  void BeginGraphShowing();

  bool ScoreErrorReported = false;  // in this showing of the graph
  TKeptScoreGraph KeptGraph;
  std::int64_t TimeUpTick = 0;      // ms, when the last game ended
};

extern TForm1* Form1;

// "Continue" takes no click for this long after time is up: a player clicking fast lands clicks
// a moment after the end, and one on "Continue" would take the score away before it was seen.
constexpr std::int64_t ContinueGuard = 400;  // ms

// A game lasts GameTicks ticks of TickInterval: fifteen seconds.
constexpr int GameTicks = 100;
constexpr int TickInterval = 150;  // ms

// The game: the clicks of the current or last game, and the countdown in ticks.
extern int ClickCount;
extern double TimeLeft;
