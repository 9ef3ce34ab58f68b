// The real desktop's host: work that waits for the first frame.
#include "platform/qt/TQtHost.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "platform/TWindowPeer.h"
#include "platform/services/PngFiles.h"

namespace {

// Qt's application object refers to argc and argv for as long as it lives, so they sit at
// namespace scope, with the null entry that ends an argv.
int Argc = 1;
char Name[] = "TQtHostTest";
char* Argv[] = {Name, nullptr};

TEST(TQtHostFirstFrame, WorkWaitsForTheFirstPaintAndIsDroppedWithItsContext) {
  TQtHost host{Argc, Argv, "org.example.blinkshot"};
  TApplication application{host};
  std::vector<std::string> ran;
  QObject context;
  host.AfterFirstFrame(context, [&] { ran.push_back("waited"); });
  auto gone = std::make_unique<QObject>();
  host.AfterFirstFrame(*gone, [&] { ran.push_back("dropped"); });
  // Gone before any frame, so its work must never run: the later check for exactly "waited" would
  // show a stray "dropped".
  gone.reset();
  // A turn of the loop with no window: work merely queued for the next turn would run here and
  // fail the check.
  QCoreApplication::processEvents();
  EXPECT_TRUE(ran.empty()) << "no window has painted yet";

  TForm* form = nullptr;
  application.CreateForm(form);
  form->SetClientSize(40, 30);
  form->Show();
  // The paint may take several turns to arrive. The bound turns a frame that never comes into a
  // failed check instead of a hang.
  for (int turn = 0; turn < 1000 && ran.empty(); ++turn) QCoreApplication::processEvents();
  EXPECT_EQ(ran, std::vector<std::string>{"waited"});

  // No events are processed between this call and the check, so the work has to run inside the
  // call itself.
  host.AfterFirstFrame(context, [&] { ran.push_back("after"); });
  EXPECT_EQ(ran, (std::vector<std::string>{"waited", "after"})) << "once the first frame is out, at once";
}

// The window's icon comes once the window is on the screen, in each size the program carries,
// with the pixels of its pictures.
TEST(TQtHostFirstFrame, AWindowsIconFollowsItsFirstFrame) {
  TQtHost host{Argc, Argv, "org.example.blinkshot"};
  TApplication application{host};
  TForm* form = nullptr;
  application.CreateForm(form);
  form->SetClientSize(40, 30);
  form->SetIcon("blinkshot");
  const QWidget& window = dynamic_cast<QWidget&>(form->Peer());
  // Setting the icon before the window is shown must not reach Qt yet; otherwise the wait below
  // would end at once and prove nothing.
  EXPECT_TRUE(window.windowIcon().isNull());

  form->Show();
  for (int turn = 0; turn < 1000 && window.windowIcon().isNull(); ++turn) QCoreApplication::processEvents();
  const QIcon icon = window.windowIcon();
  ASSERT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}}));
  for (const QSize& size : icon.availableSizes()) {
    // Brought to premultiplied 32-bit pixels, so that each can be compared as one whole number
    // with the bitmap's.
    const QImage shown = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const TBitmap picture = LoadPngAsset("blinkshot-" + std::to_string(size.width()) + ".png");
    // Equal sizes keep the loops below inside both pictures; a mismatch ends the test before any
    // pixel is read.
    ASSERT_EQ(shown.size(), QSize(picture.Width, picture.Height));
    for (int y = 0; y < picture.Height; ++y)
      for (int x = 0; x < picture.Width; ++x)
        ASSERT_EQ(reinterpret_cast<const std::uint32_t*>(shown.constScanLine(y))[x], picture.Row(y)[x])
            << size.width() << " pixels, at " << x << "," << y;
  }
}

}  // namespace
