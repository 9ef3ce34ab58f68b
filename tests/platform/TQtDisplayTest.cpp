// Telling before Qt starts whether it will find a display: Qt would end the process instead.
#include <gtest/gtest.h>

#include "platform/qt/TQtDisplay.h"

namespace {

TEST(QtDisplay, NeedsTheDisplayOfThePlatformQtWillUse) {
  struct Case {
    const char* display;
    const char* wayland;
    const char* platform;
    bool opens;
  };
  const Case cases[] = {
      {":0", nullptr, nullptr, true},
      {nullptr, "wayland-0", nullptr, true},
      {nullptr, nullptr, nullptr, false},
      {"", "", "", false},                       // set but empty is not set
      {nullptr, "wayland-0", "xcb", false},      // X asked for, only Wayland there
      {":0", nullptr, "wayland", false},         // and the other way round
      {":0", nullptr, "wayland-egl;xcb", true},  // a list: the first that can start
      {nullptr, nullptr, "offscreen", true},     // needs no display
      {nullptr, nullptr, "offscreen:size=800x600", true},
      {":1", nullptr, "xcb:nograb", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "DISPLAY=" << (c.display ? c.display : "(unset)") << " WAYLAND_DISPLAY="
                                    << (c.wayland ? c.wayland : "(unset)")
                                    << " QT_QPA_PLATFORM=" << (c.platform ? c.platform : "(unset)"));
    const std::string problem = FindDisplayProblem(c.display, c.wayland, c.platform);
    EXPECT_EQ(problem.empty(), c.opens) << problem;
  }
}

TEST(QtDisplay, SaysHowToChooseADisplay) {
  EXPECT_EQ(FindDisplayProblem(nullptr, nullptr, nullptr),
            "no display to open: set DISPLAY for an X server or WAYLAND_DISPLAY for a Wayland compositor, or "
            "choose one with QT_QPA_PLATFORM");
  EXPECT_EQ(FindDisplayProblem(nullptr, nullptr, "xcb").rfind("no display to open for QT_QPA_PLATFORM=xcb: ", 0), 0u);
}

}  // namespace
