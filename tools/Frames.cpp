// blinkshot-frames: plays one scripted session on the test host (the pointer over the buttons and
// off the window, the instructions, a whole game, time's up, the graph) and prints a line for
// every moment the main window's screen changes: the time in ms and a checksum of every pixel.
// Two builds that print the same lines showed the player the same pixels at the same moments;
// scripts/compare-frames runs it on two revisions.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/Unit1.h"
#include "kit/KX_Button.h"
#include "platform/TApplication.h"
#include "platform/test/TTestHost.h"
#include "tools/GameDriver.h"

namespace {

std::int64_t Now = 0;  // ms since start, in steps of one
std::uint64_t LastShown = 0;

// FNV-1a over the pixels: a changed pixel changes the sum.
std::uint64_t Checksum(const TBitmap& screen) {
  std::uint64_t sum = 14695981039346656037ull;
  for (const std::uint32_t pixel : screen.Pixels) sum = (sum ^ pixel) * 1099511628211ull;
  return sum;
}

void NoteScreen(const TTestHost& host) {
  const std::uint64_t shown = Checksum(host.Screen(*Form1));
  if (shown == LastShown) return;
  LastShown = shown;
  std::printf("%7lld ms  %016llx\n", static_cast<long long>(Now), static_cast<unsigned long long>(shown));
}

// Runs the clock one millisecond at a time, so that every change is seen at its moment.
void Wait(TTestHost& host, int ms) {
  for (int i = 0; i < ms; ++i) {
    host.Advance(1);
    ++Now;
  }
}

void Hover(TTestHost& host, TControl& control) {
  host.MoveMouse(*Form1, control.Left() + control.Width() / 2, control.Top() + control.Height() / 2);
  Wait(host, 300);
}

void Click(TTestHost& host, TControl& control) {
  host.ClickControl(control);
  Wait(host, 600);
}

}  // namespace

int main() {
  // The games played here must not reach the player's own scores.
  const std::string store = std::filesystem::temp_directory_path() / ("blinkshot-frames-" + std::to_string(getpid()));
  setenv("XDG_DATA_HOME", store.c_str(), 1);

  TTestHost host;
  host.OnPresent = [&](const TForm& form) {
    if (&form == Form1) NoteScreen(host);
  };
  TApplication application(host);
  StartBlinkshot(application);
  NoteScreen(host);
  Wait(host, 200);

  for (TControl* button : {Form1->KX_Button3, Form1->KX_Button8, Form1->KX_Button4, Form1->KX_Button6})
    Hover(host, *button);
  host.MoveMouse(*Form1, -50, -50);  // off the window
  Wait(host, 300);

  Click(host, *Form1->KX_Button8);  // "Instructions"
  Hover(host, *Form1->KX_Button7);
  Click(host, *Form1->KX_Button7);  // "Back"

  host.ClickControl(*Form1->KX_Button3);  // "START!"
  for (int i = 0; i < 40; ++i) {
    ClickBlock(host);
    Wait(host, 173);
  }
  Wait(host, 9000);  // time's up, and the pause before "Continue" takes clicks
  Hover(host, *Form1->KX_Button2);
  Click(host, *Form1->KX_Button2);  // "Continue": the graph
  Hover(host, *Form1->KX_Button7);
  Click(host, *Form1->KX_Button7);  // "Back"

  std::filesystem::remove_all(store);
  return 0;
}
