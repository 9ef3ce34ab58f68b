// Times the real program from outside, as the X server sees it: a plain X client with XTEST for
// input and DAMAGE for "the server has new pixels". Five modes:
//
//   ClickProbe click WINDOW COUNT [SCALE]
//     WINDOW is an X window id (decimal, or hex with 0x). Finds the block in it (a 17x17 square
//     with a one-pixel border of one colour, its corners left out, on a plain background; each
//     pixel SCALE x SCALE device pixels, 1 unless given), clicks its centre up to COUNT times and
//     times each click from the release (the click handler runs at the release) to the first
//     damage after which the block is no longer at its old place, and is somewhere else. The
//     pointer is moved and the button held for a moment before the timed release, as a player's
//     hand would, and the damage that causes is not counted. Prints one line per click,
//     "click-ms 1.234", or "missed" when the block stayed for 2 s; when the block goes for good
//     after a click (time's up), prints "game-over" and stops there. Ends with status 3 when no
//     block is found at the start.
//
//   ClickProbe menu PROGRAM X Y COUNT
//     Right presses at the screen point (X, Y), where PROGRAM's notification-area icon is,
//     COUNT times and times each from the press (the icon opens its menu at the press) to the
//     first pixels the X server draws inside the window that the press maps and no window
//     manager handles (override-redirect): the menu's first frame. Then closes the menu with
//     Escape and waits until it is gone, so that every press opens a new one. PROGRAM is the
//     window class the menu must have (Qt names it after the program). Prints one line per
//     press, "menu-ms 1.234", or "missed" when no menu showed a frame within 2 s. Ends with
//     status 4 after three presses in a row missed (no icon there opens a menu), 5 when a menu
//     of another class opened, 1 when a menu stays open after Escape.
//
//   ClickProbe start SETTLE_MS COMMAND [ARG...]
//     Starts COMMAND and times from the start to the first damage of its window titled
//     "Blinkshot" once that is mapped; then waits SETTLE_MS and reads the process's peak
//     resident memory (VmHWM). Prints "first-frame-ms 123.456" and "peak-kb 45678", then ends
//     the process (SIGTERM, SIGKILL after 5 s). Ends with status 1 when no such frame comes
//     within a minute.
//
//   ClickProbe close SETTLE_MS COMMAND [ARG...]
//     Starts COMMAND as start does, waits SETTLE_MS after the first frame, then closes the
//     window as a window manager's close box does (WM_DELETE_WINDOW) and times from the
//     window's unmapping, the last window closing as the user sees it, to the process's exit.
//     Prints "exit-ms 12.345". Ends with status 1 when the process is still there after 10 s.
//
//   ClickProbe pace WINDOW PID INTERVAL_MS DURATION_MS
//     Finds the block in WINDOW as click does and clicks it every INTERVAL_MS, wherever it was
//     last seen, for DURATION_MS; prints "cpu-ms 123.456", the processor time all threads of
//     process PID used meanwhile. Ends with status 3 when no block is found.
//
// All need a display with the XTEST and DAMAGE extensions (Xvfb has them); other status: 2
// for a wrong command line.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace {

// The block as the window shows it, at the window's scale: its side, and the corner left out of
// its border, in device pixels.
struct TBlockLook {
  int Scale = 1;
  int Side() const { return 17 * Scale; }
  int Corner() const { return Scale; }
};
TBlockLook Look;
constexpr const char* Title = "Blinkshot";

using TClock = std::chrono::steady_clock;

double MsBetween(TClock::time_point from, TClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// What is left of the time until end, in whole ms.
int MsUntil(TClock::time_point end) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - TClock::now()).count());
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

[[noreturn]] void Fail(const char* message, int status = 1) {
  std::fprintf(stderr, "ClickProbe: %s\n", message);
  std::exit(status);
}

// Windows come and go while the probe watches them: a request on one that is already gone is
// not an error here.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

struct TDamageWatch {
  Display* X;
  int EventBase = 0;
  int ErrorBase = 0;

  explicit TDamageWatch(Display* x) : X(x) {
    if (!XDamageQueryExtension(X, &EventBase, &ErrorBase)) Fail("the X server has no DAMAGE extension");
  }

  bool IsDamage(const XEvent& event) const { return event.type == EventBase + XDamageNotify; }

  // The next event, or nothing once timeoutMs have passed without one.
  std::optional<XEvent> NextEvent(int timeoutMs) const {
    const TClock::time_point end = TClock::now() + std::chrono::milliseconds(timeoutMs);
    while (XPending(X) == 0) {
      const int left = MsUntil(end);
      if (left <= 0) return std::nullopt;
      pollfd connection{ConnectionNumber(X), POLLIN, 0};
      poll(&connection, 1, left);
    }
    XEvent event;
    XNextEvent(X, &event);
    return event;
  }
};

// ---- Finding the block ----

struct TImage {
  XImage* Image;
  explicit TImage(XImage* image) : Image(image) {
    if (Image == nullptr) Fail("cannot read the window");
  }
  ~TImage() { XDestroyImage(Image); }
  TImage(const TImage&) = delete;
  TImage& operator=(const TImage&) = delete;
  unsigned long At(int x, int y) const { return XGetPixel(Image, x, y); }
};

TImage ReadWindow(Display* x, Window window, int left, int top, int width, int height) {
  return TImage(XGetImage(x, window, left, top, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                          ZPixmap));
}

// The block's outline at (left, top) of the image: the four sides without their corners, each
// one colour, the same colour all round and not the background's, round a face of another.
bool IsBlockAt(const TImage& image, int left, int top, unsigned long background) {
  const int last = Look.Side() - 1;
  const unsigned long border = image.At(left + Look.Corner(), top);
  // Not a stroke of a big text, which can hold a square of its colour: the face and the corner
  // are not the border's colour.
  if (border == background || image.At(left, top) == border || image.At(left + Look.Side() / 2, top + Look.Side() / 2) == border)
    return false;
  for (int i = Look.Corner(); i < Look.Side() - Look.Corner(); ++i) {
    if (image.At(left + i, top) != border || image.At(left + i, top + last) != border ||
        image.At(left, top + i) != border || image.At(left + last, top + i) != border)
      return false;
  }
  return true;
}

// The background is the colour of most pixels; a sample of them tells it.
unsigned long Background(const TImage& image, int width, int height) {
  std::map<unsigned long, int> counts;
  for (int y = 0; y < height; y += 7)
    for (int x = 0; x < width; x += 7) ++counts[image.At(x, y)];
  unsigned long best = 0;
  int most = -1;
  for (const auto& [pixel, count] : counts)
    if (count > most) {
      best = pixel;
      most = count;
    }
  return best;
}

struct TBlock {
  int Left, Top;
  unsigned long Background;
};

std::optional<TBlock> FindBlock(Display* x, Window window, int width, int height) {
  const TImage image = ReadWindow(x, window, 0, 0, width, height);
  const unsigned long background = Background(image, width, height);
  for (int top = 0; top + Look.Side() <= height; ++top)
    for (int left = 0; left + Look.Side() <= width; ++left)
      if (IsBlockAt(image, left, top, background)) return TBlock{left, top, background};
  return std::nullopt;
}

bool BlockStillAt(Display* x, Window window, const TBlock& block) {
  const TImage image = ReadWindow(x, window, block.Left, block.Top, Look.Side(), Look.Side());
  return IsBlockAt(image, 0, 0, block.Background);
}

// ---- click ----

// Waits for the first damage after which the block has left its place; the time of that damage,
// or nothing when it stays for 2 s.
std::optional<TClock::time_point> WaitForBlockToLeave(Display* x, const TDamageWatch& watch, Damage damage,
                                                      Window window, const TBlock& block) {
  const TClock::time_point end = TClock::now() + std::chrono::seconds(2);
  for (;;) {
    const std::optional<XEvent> event = watch.NextEvent(MsUntil(end));
    if (!event) return std::nullopt;
    if (!watch.IsDamage(*event)) continue;
    const TClock::time_point seen = TClock::now();
    XDamageSubtract(x, damage, None, None);
    if (!BlockStillAt(x, window, block)) return seen;
  }
}

// The damage region is emptied after the events are dropped: the server reports damage only
// when the region turns from empty to not, so emptying it first would let damage that comes
// meanwhile fill it unreported, and the click's own damage would never be told.
void DrainDamage(Display* x, const TDamageWatch& watch, Damage damage) {
  XSync(x, False);
  while (watch.NextEvent(0)) {
  }
  XDamageSubtract(x, damage, None, None);
}

// A frame may be on its way: looks again for a while before giving up.
std::optional<TBlock> AwaitBlock(Display* x, Window window, const XWindowAttributes& attributes) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (attempt > 0) Pause(50);
    if (std::optional<TBlock> block = FindBlock(x, window, attributes.width, attributes.height)) return block;
  }
  return std::nullopt;
}

// Moves the pointer to the block's centre and holds the button down there.
void PressOn(Display* x, Window window, const XWindowAttributes& attributes, const TBlock& block) {
  int screenX = 0, screenY = 0;
  Window child;
  XTranslateCoordinates(x, window, attributes.root, block.Left + Look.Side() / 2, block.Top + Look.Side() / 2, &screenX,
                        &screenY, &child);
  XTestFakeMotionEvent(x, -1, screenX, screenY, CurrentTime);
  XFlush(x);
  Pause(20);
  XTestFakeButtonEvent(x, 1, True, CurrentTime);
  XFlush(x);
  Pause(20);
}

int Click(Display* x, Window window, int count) {
  const TDamageWatch watch(x);
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(x, &eventBase, &errorBase, &major, &minor)) Fail("the X server has no XTEST extension");
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x, window, &attributes)) Fail("no such window");
  const Damage damage = XDamageCreate(x, window, XDamageReportNonEmpty);
  std::mt19937 random(std::random_device{}());
  std::optional<TBlock> block = AwaitBlock(x, window, attributes);
  std::optional<TBlock> last;
  if (!block) Fail("no block in the window", 3);
  for (int i = 0; i < count; ++i) {
    // A press near the last one and soon after it is the second of a double click, which never
    // moves the block: a block that landed that near is clicked after the desktop's interval.
    const int near = 16 * Look.Scale;
    if (last && std::abs(block->Left - last->Left) <= near && std::abs(block->Top - last->Top) <= near) Pause(1000);
    last = block;
    PressOn(x, window, attributes, *block);
    DrainDamage(x, watch, damage);
    const TClock::time_point released = TClock::now();
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XFlush(x);
    const std::optional<TClock::time_point> seen = WaitForBlockToLeave(x, watch, damage, window, *block);
    // The block must be somewhere else now: a block that went because the game ended was not
    // moved by the click.
    block = AwaitBlock(x, window, attributes);
    if (!block) {
      std::printf("game-over\n");
      break;
    }
    if (!seen)
      std::printf("missed\n");
    else
      std::printf("click-ms %.3f\n", MsBetween(released, *seen));
    std::fflush(stdout);
    // Clicks land at any moment of the program's own rhythm, as a player's do.
    Pause(std::uniform_int_distribution<int>(10, 60)(random));
  }
  XDamageDestroy(x, damage);
  return 0;
}

// ---- pace ----

// The processor time of all threads of the process, in ms: what the scheduler counted for each,
// to the nanosecond.
double ProcessCpuMs(pid_t pid) {
  double ms = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks)) {
    std::ifstream stat(task.path() / "schedstat");
    double ns = 0;
    if (stat >> ns) ms += ns / 1e6;
  }
  return ms;
}

// A player clicking the block at a steady pace: each click lands where the block was last seen.
int Pace(Display* x, Window window, pid_t pid, int intervalMs, int durationMs) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x, window, &attributes)) Fail("no such window");
  std::optional<TBlock> block = AwaitBlock(x, window, attributes);
  if (!block) Fail("no block in the window", 3);
  const TClock::time_point started = TClock::now();
  const double cpuBefore = ProcessCpuMs(pid);
  for (int i = 0; MsBetween(started, TClock::now()) < durationMs; ++i) {
    std::this_thread::sleep_until(started + std::chrono::milliseconds(i * intervalMs));
    if (const std::optional<TBlock> seen = FindBlock(x, window, attributes.width, attributes.height)) block = seen;
    int screenX = 0, screenY = 0;
    Window child;
    XTranslateCoordinates(x, window, attributes.root, block->Left + Look.Side() / 2, block->Top + Look.Side() / 2, &screenX,
                          &screenY, &child);
    XTestFakeMotionEvent(x, -1, screenX, screenY, CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XFlush(x);
  }
  std::this_thread::sleep_until(started + std::chrono::milliseconds(durationMs));
  std::printf("cpu-ms %.3f\n", ProcessCpuMs(pid) - cpuBefore);
  return 0;
}

// ---- menu ----

// What the X server draws anywhere on the screen, rectangle by rectangle: every window's drawing
// is damage to the root window too. A watch on the root sees a window's first pixels even when
// the window is made, mapped and drawn before a watch of its own could be set up (a QMenu makes
// a new window at each opening).
struct TScreenWatch {
  explicit TScreenWatch(Display* x)
      : X(x), Events(x), Screen(XDamageCreate(x, DefaultRootWindow(x), XDamageReportRawRectangles)) {
    XSelectInput(X, DefaultRootWindow(X), SubstructureNotifyMask);
    XSync(X, False);
  }
  ~TScreenWatch() { XDamageDestroy(X, Screen); }
  TScreenWatch(const TScreenWatch&) = delete;
  TScreenWatch& operator=(const TScreenWatch&) = delete;

  // Drops what happened so far.
  void Drain() const {
    XSync(X, False);
    while (Events.NextEvent(0)) {
    }
  }

  Display* X;
  const TDamageWatch Events;
  const Damage Screen;
};

// The program a window belongs to: its class, as Qt names it after the program.
std::string WindowClass(Display* x, Window window) {
  XClassHint hint{};
  if (!XGetClassHint(x, window, &hint)) return {};
  std::string result = hint.res_class != nullptr ? hint.res_class : "";
  XFree(hint.res_name);
  XFree(hint.res_class);
  return result;
}

struct TOpened {
  Window Menu = None;  // the window the press mapped, if any
  XRectangle Box{};    // where it lies on the screen
  double Ms = -1;      // from the press to the menu's first pixels; -1 when none came within 2 s
};

bool Overlap(const XRectangle& a, const XRectangle& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Right presses at the pointer and waits for a window that no window manager handles to be
// mapped and then drawn on, for 2 s; a menu that comes later is only waited for, to be closed.
// A menu of another program than the one meant is a press on the wrong icon.
TOpened PressForMenu(Display* x, const TScreenWatch& screen, const std::string& program) {
  screen.Drain();
  const TClock::time_point pressed = TClock::now();
  XTestFakeButtonEvent(x, 3, True, CurrentTime);
  XFlush(x);
  TOpened opened;
  const TClock::time_point timed = pressed + std::chrono::seconds(2);
  const TClock::time_point late = pressed + std::chrono::seconds(5);
  while (opened.Menu == None || opened.Ms < 0) {
    const std::optional<XEvent> event = screen.Events.NextEvent(MsUntil(opened.Menu == None ? late : timed));
    if (!event) break;
    const TClock::time_point seen = TClock::now();
    if (event->type == MapNotify && event->xmap.override_redirect && opened.Menu == None) {
      opened.Menu = event->xmap.window;
      XWindowAttributes attributes;
      if (XGetWindowAttributes(x, opened.Menu, &attributes))
        opened.Box = {static_cast<short>(attributes.x), static_cast<short>(attributes.y),
                      static_cast<unsigned short>(attributes.width), static_cast<unsigned short>(attributes.height)};
      if (WindowClass(x, opened.Menu) != program) Fail("the press opened the menu of another program", 5);
    } else if (screen.Events.IsDamage(*event) && opened.Menu != None &&
               Overlap(reinterpret_cast<const XDamageNotifyEvent&>(*event).area, opened.Box)) {
      if (seen <= timed) opened.Ms = MsBetween(pressed, seen);
      break;
    }
  }
  XTestFakeButtonEvent(x, 3, False, CurrentTime);
  XFlush(x);
  return opened;
}

// Closes the menu with Escape and waits until it is unmapped. The pointer leaves the icon first:
// a right press where the last one was, soon after it, is the second of a double click, which
// opens no menu.
bool CloseMenu(Display* x, const TScreenWatch& screen, Window menu) {
  XTestFakeMotionEvent(x, -1, 0, 0, CurrentTime);
  const KeyCode escape = XKeysymToKeycode(x, XK_Escape);
  XTestFakeKeyEvent(x, escape, True, CurrentTime);
  XTestFakeKeyEvent(x, escape, False, CurrentTime);
  XFlush(x);
  const TClock::time_point end = TClock::now() + std::chrono::seconds(2);
  while (const std::optional<XEvent> event = screen.Events.NextEvent(MsUntil(end))) {
    if ((event->type == UnmapNotify && event->xunmap.window == menu) ||
        (event->type == DestroyNotify && event->xdestroywindow.window == menu))
      return true;
  }
  return false;
}

int Menu(Display* x, const std::string& program, int pointX, int pointY, int count) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(x, &eventBase, &errorBase, &major, &minor)) Fail("the X server has no XTEST extension");
  const TScreenWatch screen(x);
  std::mt19937 random(std::random_device{}());
  int missedInARow = 0;
  for (int i = 0; i < count; ++i) {
    XTestFakeMotionEvent(x, -1, pointX, pointY, CurrentTime);
    XFlush(x);
    // Presses land at any moment of the program's own rhythm, as a player's do.
    Pause(std::uniform_int_distribution<int>(10, 60)(random));
    const TOpened opened = PressForMenu(x, screen, program);
    if (opened.Ms >= 0)
      std::printf("menu-ms %.3f\n", opened.Ms);
    else
      std::printf("missed\n");
    std::fflush(stdout);
    if (opened.Menu != None && !CloseMenu(x, screen, opened.Menu)) Fail("the menu stayed open after Escape");
    missedInARow = opened.Ms >= 0 ? 0 : missedInARow + 1;
    if (missedInARow == 3) Fail("three presses in a row opened no menu", 4);
  }
  return 0;
}

// ---- start ----

std::string WindowName(Display* x, Window window) {
  char* name = nullptr;
  if (!XFetchName(x, window, &name) || name == nullptr) return {};
  std::string result = name;
  XFree(name);
  return result;
}

long PeakKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

void EndProcess(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    Pause(100);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

struct TStarted {
  pid_t Pid;
  Window Shown;
  double FirstFrameMs;
};

// Starts command and waits for the first frame of its window titled Blinkshot. Every new
// top-level window gets a damage watch from its creation, before it can be drawn on, so that
// its first frame cannot slip past; a window manager's frames are watched too but carry no title.
TStarted StartAndAwaitFirstFrame(Display* x, const TDamageWatch& watch, char** command) {
  const Window root = DefaultRootWindow(x);
  XSelectInput(x, root, SubstructureNotifyMask);
  XSync(x, False);
  struct TWatched {
    bool Mapped = false;
    bool Named = false;
  };
  std::map<Window, TWatched> windows;
  const TClock::time_point started = TClock::now();
  const pid_t pid = fork();
  if (pid < 0) Fail("cannot start the command");
  if (pid == 0) {
    execvp(command[0], command);
    _exit(127);
  }
  for (;;) {
    const std::optional<XEvent> event = watch.NextEvent(60000);
    if (!event) {
      EndProcess(pid);
      Fail("no window titled Blinkshot showed a frame within a minute");
    }
    if (event->type == CreateNotify) {
      const Window window = event->xcreatewindow.window;
      XSelectInput(x, window, StructureNotifyMask | PropertyChangeMask);
      XDamageCreate(x, window, XDamageReportNonEmpty);
      windows[window].Named = WindowName(x, window) == Title;
    } else if (event->type == MapNotify && windows.count(event->xmap.window) != 0) {
      windows[event->xmap.window].Mapped = true;
    } else if (event->type == PropertyNotify && event->xproperty.atom == XA_WM_NAME &&
               windows.count(event->xproperty.window) != 0) {
      windows[event->xproperty.window].Named = WindowName(x, event->xproperty.window) == Title;
    } else if (watch.IsDamage(*event)) {
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(*event);
      const auto found = windows.find(damage.drawable);
      if (found != windows.end() && found->second.Mapped && found->second.Named)
        return {pid, found->first, MsBetween(started, TClock::now())};
    }
  }
}

int Start(Display* x, int settleMs, char** command) {
  const TDamageWatch watch(x);
  const TStarted started = StartAndAwaitFirstFrame(x, watch, command);
  Pause(settleMs);
  const long peakKb = PeakKb(started.Pid);
  EndProcess(started.Pid);
  std::printf("first-frame-ms %.3f\npeak-kb %ld\n", started.FirstFrameMs, peakKb);
  return 0;
}

// ---- close ----

void SendDeleteWindow(Display* x, Window window) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  message.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, window, False, NoEventMask, &message);
  XFlush(x);
}

// A window that goes with its process is unmapped when the process exits: then the time is 0.
int Close(Display* x, int settleMs, char** command) {
  const TDamageWatch watch(x);
  const TStarted started = StartAndAwaitFirstFrame(x, watch, command);
  Pause(settleMs);
  while (XPending(x) != 0) {
    XEvent stale;
    XNextEvent(x, &stale);
  }
  SendDeleteWindow(x, started.Shown);
  std::optional<TClock::time_point> unmapped;
  const TClock::time_point end = TClock::now() + std::chrono::seconds(10);
  while (TClock::now() < end) {
    while (XPending(x) != 0) {
      XEvent event;
      XNextEvent(x, &event);
      if ((event.type == UnmapNotify && event.xunmap.window == started.Shown) ||
          (event.type == DestroyNotify && event.xdestroywindow.window == started.Shown))
        if (!unmapped) unmapped = TClock::now();
    }
    if (waitpid(started.Pid, nullptr, WNOHANG) == started.Pid) {
      const TClock::time_point exited = TClock::now();
      std::printf("exit-ms %.3f\n", unmapped ? MsBetween(*unmapped, exited) : 0.0);
      return 0;
    }
    Pause(1);
  }
  EndProcess(started.Pid);
  Fail("the process was still there 10 s after its window was closed");
}

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: ClickProbe click WINDOW COUNT [SCALE]\n"
               "       ClickProbe pace WINDOW PID INTERVAL_MS DURATION_MS\n"
               "       ClickProbe menu PROGRAM X Y COUNT\n"
               "       ClickProbe start SETTLE_MS COMMAND [ARG...]\n"
               "       ClickProbe close SETTLE_MS COMMAND [ARG...]\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) Usage();
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) Fail("cannot open the display");
  XSetErrorHandler(IgnoreXError);
  // A command the probe starts has no use for its connection.
  fcntl(ConnectionNumber(x), F_SETFD, FD_CLOEXEC);
  const std::string mode = argv[1];
  if (mode == "click" && argc <= 5) {
    const int scale = argc == 5 ? std::atoi(argv[4]) : 1;
    if (scale < 1) Usage();
    Look = {scale};
    return Click(x, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), std::atoi(argv[3]));
  }
  if (mode == "pace" && argc == 6)
    return Pace(x, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), static_cast<pid_t>(std::atoi(argv[3])),
                std::atoi(argv[4]), std::atoi(argv[5]));
  if (mode == "menu" && argc == 6)
    return Menu(x, argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  if (mode == "start") return Start(x, std::atoi(argv[2]), argv + 3);
  if (mode == "close") return Close(x, std::atoi(argv[2]), argv + 3);
  Usage();
}
