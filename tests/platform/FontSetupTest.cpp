// The Windows face names resolve to the free faces shipped beside the program.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>

#include "platform/services/FontSetup.h"

namespace {

TEST(FontSetup, WindowsFacesResolveToTheirFreeStandIns) {
  // Has to come before the first QFont, as Qt resolves fonts through the running GUI application.
  EnsureHeadlessGui();
  struct Case {
    const char* name;
    bool bold;
    bool italic;
    const char* family;
    const char* style;  // of the face file; Tahoma's bold is emboldened from its regular face
  };
  // The style names the face file that was matched and the bold flag the result: bold Tahoma
  // reports "Regular" and is bold all the same, while Segoe UI finds a real "Bold Italic" face.
  const Case cases[] = {
      {"Tahoma", false, false, "Tahoma", "Regular"},
      {"Tahoma", true, false, "Tahoma", "Regular"},
      {"Segoe UI", true, true, "Open Sans", "Bold Italic"},
      {"Segoe UI", false, true, "Open Sans", "Italic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << (c.bold ? " bold" : "") << (c.italic ? " italic" : ""));
    QFont font(c.name);
    font.setPixelSize(11);
    font.setBold(c.bold);
    font.setItalic(c.italic);
    // QFont would only repeat the request; QFontInfo reports the face that was actually matched.
    const QFontInfo info(font);
    EXPECT_EQ(info.family().toStdString(), c.family);
    EXPECT_EQ(info.styleName().toStdString(), c.style);
    EXPECT_EQ(info.bold(), c.bold);
    EXPECT_EQ(info.italic(), c.italic);
  }
}

TEST(FontSetup, HeadlessGuiIsMadeOnceAndOffScreen) {
  EnsureHeadlessGui();
  const QCoreApplication* application = QCoreApplication::instance();
  ASSERT_NE(application, nullptr);
  EnsureHeadlessGui();
  // The same address shows that the second call kept the existing application, of which Qt allows
  // just one at a time.
  EXPECT_EQ(QCoreApplication::instance(), application);
  EXPECT_EQ(QGuiApplication::platformName().toStdString(), "offscreen");
}

}  // namespace
