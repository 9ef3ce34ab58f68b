#include "game/Unit1.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "about/KX_About.h"
#include "game/PendingScores.h"
#include "game/ScoreGraph.h"
#include "game/ScoreStore.h"
#include "kit/KX_Button.h"
#include "kit/KX_Color.h"
#include "kit/KX_Menu.h"
#include "kit/KX_Variables.h"
#include "kit/Translation.h"
#include "platform/TApplication.h"
#include "platform/TCanvas.h"
#include "platform/TDateTime.h"
#include "platform/TPlatformError.h"
#include "platform/TRandom.h"
#include "platform/TTimer.h"
#include "platform/controls/TImageList.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TMemo.h"
#include "platform/controls/TPaintBox.h"
#include "platform/menu/TMenuItem.h"
#include "platform/menu/TPopupMenu.h"
#include "platform/store/TRegistry.h"
#include "platform/tray/TTrayIcon.h"

TForm1* Form1 = nullptr;
int ClickCount = 0;
double TimeLeft = GameTicks;

namespace {

// The ticks left, as the corner of the window shows them while a game runs.
std::string CountdownText() { return std::to_string(static_cast<long long>(std::trunc(TimeLeft))); }

// Where the countdown is written while a game runs.
constexpr TPoint CountdownAt{10, 10};

// The big score's colour until the theme gives it one: light grey.
constexpr TColor DesignScoreColor = 0x00C5C5C5;

template <class T>
T& MakeNamed(TForm& form, const char* name) {
  T& component = form.CreateComponent<T>();
  component.Name = name;
  return component;
}

TKX_Button& MakeButton(TForm& form, const char* name, TRect bounds, const std::string& caption, const TFont& font) {
  TKX_Button& button = MakeNamed<TKX_Button>(form, name);
  button.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  button.SetCaption(caption);
  button.SetFont(font);
  return button;
}

TLabel& MakeFixedLabel(TForm& form, const char* name, TRect bounds, const std::string& caption, const TFont& font) {
  TLabel& label = MakeNamed<TLabel>(form, name);
  label.SetAutoSize(false);
  label.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  label.SetFont(font);
  label.SetCaption(caption);
  label.Hide();
  return label;
}

TMenuItem& MakeMenuItem(TForm& form, TPopupMenu& menu, const char* name, const std::string& caption, int imageIndex) {
  TMenuItem& item = MakeNamed<TMenuItem>(form, name);
  item.Caption = caption;
  item.ImageIndex = imageIndex;
  menu.Items().Add(item);
  return item;
}

// The memo's text as its lines: a translation may break its lines where it likes, or leave
// the breaking to the memo's word wrap.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (const char character : text) {
    if (character == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += character;
    }
  }
  return lines;
}

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) {
  LoadDesign();
  BindHandlers();
  PendingScores = &CreateComponent<TPendingScores>();
  // A graph on the screen shows a waiting score once it is stored.
  PendingScores->OnStored = [this] {
    if (PaintBox1->Visible()) PaintBox1->Invalidate();
  };
}

void TForm1::LoadDesign() {
  SetCaption("Blinkshot");
  SetBorderStyle(bsSingle);
  SetBorderIcons({.SystemMenu = true, .Minimize = true, .Maximize = false});
  Position = poScreenCenter;
  SetFont(TFont{.Name = "Tahoma", .Height = 10, .Bold = true});
  SetClientSize(822, 606);
  SetIcon("blinkshot");

  KX_Variables1 = &MakeNamed<TKX_Variables>(*this, "KX_Variables1");
  KX_Variables1->SetDoubleGradient(kxApplyAlwaysButDown);
  Timer1 = &MakeNamed<TTimer>(*this, "Timer1");
  Timer1->SetEnabled(false);
  Timer1->SetInterval(TickInterval);
  CreateTray();

  CreateGameScreens();
  CreateTitleScreen();

  Label3 = &MakeNamed<TLabel>(*this, "Label3");
  Label3->SetBounds(168, 96, 0, 0);
  Label3->Hide();

  Memo1 = &MakeNamed<TMemo>(*this, "Memo1");
  Memo1->SetBounds(256, 144, 305, 313);
  // TRANSLATORS: the instructions, in a box of 297 by 307 pixels in Tahoma 10 px bold that
  // wraps at spaces and cannot scroll. Line breaks are kept; an empty line parts paragraphs.
  Memo1->SetLines(SplitLines(Translate("Your target is to click a small block as much as possible \n"
                                       "withing fifteen seconds. However, the block is really small \n"
                                       "(17x17 pixels), there's pretty low contrast with the \n"
                                       "background and it jumps away after you clicked it. So you \n"
                                       "have to look it up before you can click it again.\n"
                                       "\n"
                                       "After the time's up, a graph will be displayed with all your \n"
                                       "scores, so you can compare them.\n"
                                       "\n"
                                       "Good luck!")));
  Memo1->Hide();
}

// The graph, the big score, the block, "Time’s up!" and "Continue", hidden at start.
void TForm1::CreateGameScreens() {
  PaintBox1 = &MakeNamed<TPaintBox>(*this, "PaintBox1");
  PaintBox1->SetBounds(168, 112, 489, 361);
  PaintBox1->SetAccessibleRole(arChart);
  // TRANSLATORS: the name a screen reader gives the graph of the player's scores.
  PaintBox1->SetAccessibleName(Translate("Score graph"));
  PaintBox1->Hide();

  Label4 = &MakeFixedLabel(*this, "Label4", Bounds(160, 119, 489, 257), "100",
                           TFont{.Name = "Tahoma", .Height = 213, .Bold = true, .Color = DesignScoreColor});
  Label4->Alignment = taCenter;
  Label4->Layout = tlCenter;

  KX_Button1 = &MakeNamed<TKX_Button>(*this, "KX_Button1");
  KX_Button1->SetBounds(128, 56, 17, 17);
  // The game tests sight and reflex: a block that assistive technologies could find and press
  // would let any tool win every game. It stays a matter of sight, out of the tree and of Tab.
  KX_Button1->SetAccessibleRole(arNone);
  KX_Button1->Hide();

  // TRANSLATORS: in Segoe UI 100 px bold italic, on one line of 505 pixels: a few letters only.
  Label1 = &MakeFixedLabel(*this, "Label1", Bounds(160, 176, 505, 153), Translate("Time’s up!"),
                           TFont{.Name = "Segoe UI", .Height = 100, .Bold = true, .Italic = true});

  KX_Button2 = &MakeButton(*this, "KX_Button2", Bounds(296, 351, 225, 57), Translate("Continue"),
                           TFont{.Name = "Segoe UI", .Height = 30, .Italic = true});
  KX_Button2->Hide();
}

// The notification-area icon, shown from here on, and its menu: a title band above three
// commands with pictures.
void TForm1::CreateTray() {
  CoolTrayIcon1 = &MakeNamed<TTrayIcon>(*this, "CoolTrayIcon1");
  CoolTrayIcon1->SetIcon("blinkshot");
  CoolTrayIcon1->SetHint("Blinkshot");
  CoolTrayIcon1->MinimizeToTray = true;
  CoolTrayIcon1->SetIconVisible(true);

  PopupMenu1 = &MakeNamed<TPopupMenu>(*this, "PopupMenu1");
  N1 = &MakeMenuItem(*this, *PopupMenu1, "N1", "-", -1);
  N1->Hint = "Blinkshot v1.0";
  // TRANSLATORS: the tray menu's command that hides the main window, or shows it when hidden.
  ShowHidewindow1 = &MakeMenuItem(*this, *PopupMenu1, "ShowHidewindow1", Translate("Show/Hide window"), 0);
  About1 = &MakeMenuItem(*this, *PopupMenu1, "About1", Translate("About"), 1);
  Exit1 = &MakeMenuItem(*this, *PopupMenu1, "Exit1", Translate("Exit"), 2);

  PngImageList1 = &MakeNamed<TImageList>(*this, "PngImageList1");
  for (const char* picture : {"tray-show.png", "tray-about.png", "tray-exit.png"}) PngImageList1->AddPng(picture);
  PopupMenu1->Images = PngImageList1;
  CoolTrayIcon1->PopupMenu = PopupMenu1;
}

// The title screen's buttons and title, and "Back", in their stacking order.
void TForm1::CreateTitleScreen() {
  const TFont menuFont{.Name = "Segoe UI", .Height = 18, .Italic = true};
  // TRANSLATORS: the title screen's buttons are 129 by 41 pixels, in Segoe UI 18 px italic
  // ("START!" 20 px bold italic).
  KX_Button3 = &MakeButton(*this, "KX_Button3", Bounds(16, 552, 129, 41), Translate("START!"),
                           TFont{.Name = "Segoe UI", .Height = 20, .Bold = true, .Italic = true});
  KX_Button4 = &MakeButton(*this, "KX_Button4", Bounds(160, 552, 129, 41), Translate("Scores"), menuFont);
  KX_Button5 = &MakeButton(*this, "KX_Button5", Bounds(536, 552, 129, 41), Translate("About"), menuFont);
  KX_Button6 = &MakeButton(*this, "KX_Button6", Bounds(680, 552, 129, 41), Translate("Exit"), menuFont);
  KX_Button7 = &MakeButton(*this, "KX_Button7", Bounds(352, 480, 113, 33), Translate("Back"),
                           TFont{.Name = "Segoe UI", .Height = 16, .Italic = true});
  KX_Button7->Hide();
  KX_Button8 = &MakeButton(*this, "KX_Button8", Bounds(304, 552, 129, 41), Translate("Instructions"), menuFont);

  Label2 = &MakeFixedLabel(*this, "Label2", Bounds(104, 184, 641, 153), "Blinkshot",
                           TFont{.Name = "Segoe UI", .Height = 100, .Bold = true, .Italic = true});
  Label2->Show();
}

void TForm1::BindHandlers() {
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnPaint = [this](TObject* sender) { FormPaint(sender); };
  OnKeyDown = [this](TObject* sender, TVirtualKey& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
  Timer1->OnTimer = [this](TObject* sender) { Timer1Timer(sender); };
  PaintBox1->OnPaint = [this](TObject* sender) { PaintBox1Paint(sender); };
  KX_Button1->OnClick = [this](TObject* sender) { KX_Button1Click(sender); };
  KX_Button2->OnClick = [this](TObject* sender) { KX_Button2Click(sender); };
  KX_Button3->OnClick = [this](TObject* sender) { KX_Button3Click(sender); };
  KX_Button4->OnClick = [this](TObject* sender) { KX_Button4Click(sender); };
  KX_Button5->OnClick = [this](TObject* sender) { KX_Button5Click(sender); };
  KX_Button6->OnClick = [this](TObject* sender) { KX_Button6Click(sender); };
  KX_Button7->OnClick = [this](TObject* sender) { KX_Button7Click(sender); };
  KX_Button8->OnClick = [this](TObject* sender) { KX_Button8Click(sender); };
  OnMinimize = [this](TObject* sender) { FormMinimize(sender); };
  CoolTrayIcon1->OnDblClick = [this](TObject* sender) { CoolTrayIcon1DblClick(sender); };
  ShowHidewindow1->OnClick = [this](TObject* sender) { CoolTrayIcon1DblClick(sender); };
  About1->OnClick = [this](TObject* sender) { About1Click(sender); };
  Exit1->OnClick = [this](TObject* sender) { Exit1Click(sender); };
}

// ---- Creation and painting ----

void TForm1::FormCreate(TObject*) {
  // Checking the whole store, and a write that may wait for another copy's, would keep the
  // window from showing: both come right after the first frame, before the journal is taken up.
  Application->AfterFirstFrame([] { CheckStoreAfterStart(); });
  ApplyFormTheme(*this);
  ApplyMenuTheme(*PopupMenu1);
  TFont scoreFont = Label4->Font();
  scoreFont.Color = FontDisabledColor;
  Label4->SetFont(scoreFont);
  // Scores of games that ended while the store was busy, when the program ended before it was free.
  PendingScores->TakeJournalAfterStart();
}

void TForm1::CheckStoreAfterStart() {
  SalvageScoreStore();
  // The program's own bookkeeping must not cost the player the look: a store that takes no path
  // has said why on stderr, and start-up goes on without a box. A score that cannot be stored is
  // still reported.
  try {
    RecordProgramPath();
  } catch (const TStoreDamaged& damage) {
    TellSalvage(damage.Salvage);
  } catch (const TPlatformError&) {
  }
}

void TForm1::FormPaint(TObject*) {
  if (!Timer1->Enabled()) return;
  Canvas().TextOut(CountdownAt.X, CountdownAt.Y, CountdownText());
}

// A tick changes a few digits: repainting the whole window for them cost most of a game's time.
TRect TForm1::CountdownArea(const std::string& before, const std::string& after) const {
  TBitmap scratch(1, 1);
  TCanvas canvas(scratch);
  canvas.Font = Font();
  const int right = std::max(canvas.TextInkRight(before), canvas.TextInkRight(after));
  const int bottom = std::max(canvas.TextHeight(before), canvas.TextHeight(after));
  return {CountdownAt.X, CountdownAt.Y, CountdownAt.X + right, CountdownAt.Y + bottom};
}

std::string TForm1::AccessibleDescription() const { return Timer1->Enabled() ? CountdownText() : std::string(); }

// The graph is read again at every paint where the store has changed, so that scores written by
// another running copy show.
void TForm1::PaintBox1Paint(TObject*) {
  TRegistry store(ScoreStorePath());
  // Making the scores key waits for another process's write; the paint does not.
  store.SetBusyTimeout(WindowBusyTimeout);
  // A store this user cannot write, a read-only file or folder, still shows its scores.
  if (!store.OpenKey(ScoresKey, true)) store.OpenKeyReadOnly(ScoresKey);
  TShownScores shown;
  try {
    // The box is the lowest of the window's controls, on the window's background.
    shown = KeptGraph.Draw(PaintBox1->Canvas(), {PaintBox1->Width(), PaintBox1->Height()}, Color(), store);
  } catch (const TPlatformError&) {
    // Showing the message repaints the graph, which would fail the same way and show it again
    // without end: it is shown once each time the graph comes up.
    if (ScoreErrorReported) return;
    ScoreErrorReported = true;
    throw;
  }
  std::optional<std::string> averageLine;
  if (shown.Average) {
    // TRANSLATORS: %s is the average, such as 12.33; the label stands above the graph.
    averageLine = FormatText(Translate("Average score: %s"), {*shown.Average});
    Label3->SetCaption(*averageLine);
  }
  PaintBox1->SetAccessibleDescription(DescribeScoreGraph(averageLine, shown.Scores));
}

// ---- Keys ----

// Until Tab gives a button the focus, the keys act on the screen as a whole: Enter and Space press
// its main button, Escape its "Back", Ctrl+Q ends the program. No key clicks the block.
void TForm1::FormKeyDown(TObject*, TVirtualKey& Key, TShiftState Shift) {
  TKX_Button* pressed = nullptr;
  if (Key == 'Q' && (Shift & ssCtrl) != 0) {
    Close();
  } else if (Key == VK_RETURN || Key == VK_SPACE) {
    pressed = ShownMainButton();
  } else if (Key == VK_ESCAPE && KX_Button7->Visible()) {
    pressed = KX_Button7;
  }
  if (pressed != nullptr) pressed->Click();
}

TKX_Button* TForm1::ShownMainButton() const {
  for (TKX_Button* button : {KX_Button3, KX_Button2, KX_Button7})
    if (button->Visible()) return button;
  return nullptr;
}

// ---- Screens ----

void TForm1::BeginGraphShowing() { ScoreErrorReported = false; }

// What each screen shows, in the order of TScreen; a component on no list is never shown by a
// screen change.
std::vector<TControl*> TForm1::ScreenComponents(TScreen screen) const {
  switch (screen) {
    case TScreen::Title: return {Label2, KX_Button3, KX_Button4, KX_Button5, KX_Button6, KX_Button8};
    case TScreen::Game: return {KX_Button1};
    case TScreen::TimesUp: return {Label1, Label4, KX_Button2};
    case TScreen::Graph: return {PaintBox1, Label3, KX_Button7};
    case TScreen::Instructions: return {Memo1, KX_Button7};
  }
  return {};
}

void TForm1::ShowScreen(TScreen screen) {
  const std::vector<TControl*> shown = ScreenComponents(screen);
  for (TScreen other : {TScreen::Title, TScreen::Game, TScreen::TimesUp, TScreen::Graph, TScreen::Instructions})
    for (TControl* control : ScreenComponents(other))
      if (std::find(shown.begin(), shown.end(), control) == shown.end()) control->Hide();
  for (TControl* control : shown) control->Show();
}

void TForm1::KX_Button2Click(TObject*) {
  if (GetTickCount64() - TimeUpTick < ContinueGuard) return;
  BeginGraphShowing();
  ShowScreen(TScreen::Graph);
}

void TForm1::KX_Button4Click(TObject*) {
  BeginGraphShowing();
  ShowScreen(TScreen::Graph);
}

void TForm1::KX_Button5Click(TObject*) { FormAbout->ShowModal(); }

void TForm1::KX_Button6Click(TObject*) { Close(); }

void TForm1::KX_Button7Click(TObject*) { ShowScreen(TScreen::Title); }

void TForm1::KX_Button8Click(TObject*) { ShowScreen(TScreen::Instructions); }

// ---- The notification area ----

// Minimising hides the window to the notification area. Where the desktop has none, nothing
// could bring a hidden window back, so there it stays an ordinary minimised window.
void TForm1::FormMinimize(TObject*) {
  if (!CoolTrayIcon1->MinimizeToTray || !CoolTrayIcon1->TrayAvailable()) return;
  CoolTrayIcon1->HideMainForm();
  CoolTrayIcon1->SetIconVisible(true);
}

// A window waiting on a minimised about window takes no input; it is not hidden then, but shown
// with the about window in front of it.
void TForm1::CoolTrayIcon1DblClick(TObject*) {
  if (Visible() && !Application->ModalFormMinimized()) CoolTrayIcon1->HideMainForm();
  else CoolTrayIcon1->ShowMainForm();
}

// The menu works while the about window is open; then "About" only brings it back to the front,
// from the minimised state too.
void TForm1::About1Click(TObject*) {
  if (!FormAbout->Visible()) FormAbout->ShowModal();
  else Application->BringModalFormForward();
}

void TForm1::Exit1Click(TObject*) { Close(); }

// ---- The game ----

void TForm1::KX_Button3Click(TObject*) {
  ShowScreen(TScreen::Game);
  ClickCount = 0;
  TimeLeft = GameTicks;
  Timer1->SetEnabled(false);
}

void TForm1::KX_Button1Click(TObject* Sender) {
  auto* block = dynamic_cast<TControl*>(Sender);
  Randomize();
  const int left = 10 + Random(ClientWidth() - 30);
  const int top = 10 + Random(ClientHeight() - 30);
  // One move: the block's old place and its new one are repainted, and no place between.
  block->SetBounds(left, top, block->Width(), block->Height());
  ++ClickCount;
  Timer1->SetEnabled(true);
}

void TForm1::Timer1Timer(TObject*) {
  const std::string shown = CountdownText();
  TimeLeft -= 1.0;
  RepaintArea(CountdownArea(shown, CountdownText()));
  if (TimeLeft > 0.0) return;
  TimeUpTick = GetTickCount64();
  Timer1->SetEnabled(false);
  // The last countdown value must not stay behind on the time's-up screen.
  Invalidate();
  Label4->SetCaption(std::to_string(ClickCount));
  ShowScreen(TScreen::TimesUp);
  PendingScores->Record(ClickCount);
}
