// Opening a web address on the real desktop, run under X (Qt's headless platform opens nothing):
// the address reaches the desktop's URL opener as one argument, untouched by any shell.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/TApplication.h"
#include "platform/TShell.h"
#include "platform/qt/TQtHost.h"
#include "tests/support/TempFolder.h"

namespace {

int Argc = 1;
char Name[] = "TQtShellTest";
char* Argv[] = {Name, nullptr};

// The desktop's opener replaced, for one test, by one that writes down its arguments into a pipe.
class TRecordingOpener {
public:
  TRecordingOpener() : OldPath(std::getenv("PATH")) {
    const std::string pipe = Folder.Path() + "/opened";
    EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::ofstream(Folder.Path() + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >'" << pipe << "'\n";
    chmod((Folder.Path() + "/xdg-open").c_str(), 0700);
    setenv("PATH", (Folder.Path() + ":" + OldPath).c_str(), 1);
    // Opened before the opener runs, without waiting for it, so that its writing never blocks.
    Pipe = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  }
  ~TRecordingOpener() {
    close(Pipe);
    setenv("PATH", OldPath.c_str(), 1);
  }

  // What the opener wrote, once it has run and closed its end; empty if it never ran.
  std::string Arguments() {
    std::string text;
    char buffer[512];
    pollfd ready{Pipe, POLLIN, 0};
    // The opener is its own process: a bound keeps a broken desktop from hanging the test.
    while (poll(&ready, 1, 20000) == 1) {
      const ssize_t read = ::read(Pipe, buffer, sizeof buffer);
      if (read <= 0) break;
      text.append(buffer, static_cast<std::size_t>(read));
    }
    return text;
  }

private:
  TTempFolder Folder;
  std::string OldPath;
  int Pipe = -1;
};

TEST(TQtShell, TheAddressIsTheOpenersOneArgument) {
  TQtHost host{Argc, Argv, "org.example.blinkshot"};
  TApplication application{host};
  TRecordingOpener opener;
  const std::string odd = "https://example.org/a;b?c=$(touch%20x)&d=x#e";
  ShellOpenUrl(odd);
  EXPECT_EQ(opener.Arguments(), "1\n" + odd + "\n");
}

}  // namespace
