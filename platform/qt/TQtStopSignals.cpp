#include "platform/qt/TQtStopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

constexpr int StopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A signal may arrive in the middle of anything; the handler only writes a byte, which is safe
// there, and the loop does the rest.
int SignalPipe = -1;

void NoteSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(SignalPipe, &byte, 1);
  errno = saved;
}

}  // namespace

TQtStopSignals::TQtStopSignals(std::function<void()> stop) : Stop(std::move(stop)) {
  if (pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  SignalPipe = Pipe[1];
  Notifier = new QSocketNotifier(Pipe[0], QSocketNotifier::Read);
  QObject::connect(Notifier, &QSocketNotifier::activated, [this] { Drain(); });
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : StopSignals) sigaction(signal, &action, nullptr);
}

TQtStopSignals::~TQtStopSignals() {
  for (int signal : StopSignals) std::signal(signal, SIG_DFL);
  delete Notifier;
  SignalPipe = -1;
  for (int end : Pipe)
    if (end >= 0) close(end);
}

void TQtStopSignals::Drain() {
  char bytes[16];
  while (read(Pipe[0], bytes, sizeof bytes) > 0) {
  }
  Stop();
}
