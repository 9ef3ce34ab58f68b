#include "platform/qt/TQtDisplay.h"

#include <string_view>

namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

// One entry of QT_QPA_PLATFORM, without its options: "xcb", "wayland-egl", "offscreen:size=..".
std::string_view PluginName(std::string_view entry) { return entry.substr(0, entry.find(':')); }

bool CanStart(std::string_view plugin, const char* display, const char* waylandDisplay) {
  if (plugin == "xcb") return IsSet(display);
  if (plugin.starts_with("wayland")) return IsSet(waylandDisplay);
  // Off-screen, framebuffer and remote plugins need no display of the desktop's.
  return !plugin.empty();
}

}  // namespace

std::string FindDisplayProblem(const char* display, const char* waylandDisplay, const char* qtPlatform) {
  constexpr const char* howToChoose =
      "set DISPLAY for an X server or WAYLAND_DISPLAY for a Wayland compositor, or choose one with QT_QPA_PLATFORM";
  if (!IsSet(qtPlatform)) {
    if (IsSet(display) || IsSet(waylandDisplay)) return {};
    return std::string("no display to open: ") + howToChoose;
  }
  // A list ("wayland;xcb") is tried in order; one that can start is enough.
  std::string_view platforms = qtPlatform;
  while (!platforms.empty()) {
    const std::size_t end = platforms.find(';');
    if (CanStart(PluginName(platforms.substr(0, end)), display, waylandDisplay)) return {};
    platforms = end == std::string_view::npos ? std::string_view() : platforms.substr(end + 1);
  }
  return std::string("no display to open for QT_QPA_PLATFORM=") + qtPlatform + ": " + howToChoose;
}
