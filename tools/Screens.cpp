// blinkshot-screens [--language=LL] [--scale=F] DIR: plays the program on the test host and
// saves every screen as a PNG, so that a change to the look can be seen without a desktop. The
// screens are in English unless a language is named (de, pt_BR, ...), whatever the environment
// says, and at 1x unless a scale is given (1.5, 2: a screen's device pixels per design pixel).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "about/KX_About.h"
#include "game/Unit1.h"
#include "kit/KX_Button.h"
#include "kit/KX_Color.h"
#include "kit/Translation.h"
#include "platform/TApplication.h"
#include "platform/menu/TMenuItem.h"
#include "platform/menu/TMenuWindow.h"
#include "platform/menu/TPopupMenu.h"
#include "platform/services/PngFiles.h"
#include "platform/test/TTestHost.h"
#include "tools/GameDriver.h"

namespace {

bool Save(TTestHost& host, const std::string& folder, const char* name, const TForm& form) {
  const std::string path = folder + "/" + name + ".png";
  if (SavePng(host.Screen(form), path)) return true;
  std::fprintf(stderr, "blinkshot-screens: cannot write %s\n", path.c_str());
  return false;
}

bool Save(TTestHost& host, const std::string& folder, const char* name) { return Save(host, folder, name, *Form1); }

// Opens the about window from the title screen, saves it and closes it again.
bool SaveAbout(TTestHost& host, const std::string& folder, const char* name) {
  bool saved = false;
  host.ModalDriver = [&](TForm& about) {
    saved = Save(host, folder, name, about);
    about.Close();
  };
  host.ClickControl(*Form1->KX_Button5);
  host.ModalDriver = nullptr;
  host.Advance(600);  // so that the next click is not taken for a double click
  return saved;
}

}  // namespace

struct TOptions {
  std::string Language = "en";  // no catalogue is named "en", so the texts stay as written
  double Scale = 1;
  std::string Folder;
};

std::optional<TOptions> ReadOptions(int argc, char** argv) {
  constexpr std::string_view LanguageOption = "--language=";
  constexpr std::string_view ScaleOption = "--scale=";
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with(LanguageOption)) {
      options.Language = argument.substr(LanguageOption.size());
    } else if (argument.starts_with(ScaleOption)) {
      char* end = nullptr;
      options.Scale = std::strtod(argv[i] + ScaleOption.size(), &end);
      if (*end != '\0' || !(options.Scale >= 1 && options.Scale <= 4)) return std::nullopt;
    } else if (i == argc - 1 && !argument.starts_with("-")) {
      options.Folder = argument;
    } else {
      return std::nullopt;
    }
  }
  if (options.Folder.empty()) return std::nullopt;
  return options;
}

int main(int argc, char** argv) {
  const std::optional<TOptions> options = ReadOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: blinkshot-screens [--language=LL] [--scale=1..4] DIR\n");
    return 2;
  }
  setenv("LANGUAGE", options->Language.c_str(), 1);
  StartTranslation();
  const std::string& folder = options->Folder;
  std::filesystem::create_directories(folder);
  // The games played here must not reach the player's own scores.
  const std::string store = folder + "/store";
  std::filesystem::remove_all(store);
  setenv("XDG_DATA_HOME", store.c_str(), 1);

  TTestHost host;
  host.ScaleFactor = options->Scale;
  TApplication application(host);
  StartBlinkshot(application);
  bool saved = Save(host, folder, "title");

  host.MoveMouse(*Form1, Form1->KX_Button3->Left() + 20, Form1->KX_Button3->Top() + 20);
  host.Advance(20);
  saved &= Save(host, folder, "title-hover");
  // The keyboard's focus on "Scores", two Tabs in; the mouse never shows it.
  host.PressKey(*Form1, VK_TAB);
  host.PressKey(*Form1, VK_TAB);
  saved &= Save(host, folder, "title-focus");

  saved &= SaveAbout(host, folder, "about");
  NoVisualStyle = true;
  saved &= SaveAbout(host, folder, "about-classic");
  NoVisualStyle = false;

  // The tray menu as it opens, then with the pointer on "About".
  host.RightClickTrayIcon(*Form1->CoolTrayIcon1, {1880, 1060});
  TMenuWindow& trayMenu = Form1->PopupMenu1->Level(1);
  saved &= Save(host, folder, "tray-menu", trayMenu);
  const TRect about = trayMenu.ItemRect(*Form1->About1);
  host.MoveMouse(trayMenu, about.Left + 40, about.Top + 10);
  saved &= Save(host, folder, "tray-menu-about", trayMenu);
  host.PressKey(trayMenu, VK_ESCAPE);

  host.ClickControl(*Form1->KX_Button8);
  saved &= Save(host, folder, "instructions");
  host.ClickControl(*Form1->KX_Button7);

  PlayUpToAGame(host);
  saved &= Save(host, folder, "game");
  host.Advance(15000);
  saved &= Save(host, folder, "timesup");
  host.ClickControl(*Form1->KX_Button2);
  saved &= Save(host, folder, "graph");
  return saved ? 0 : 1;
}
