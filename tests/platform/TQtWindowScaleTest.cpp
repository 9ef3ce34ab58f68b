// The real desktop's window on a screen of 1.5x, as Qt's scale factor makes it: the form's buffer
// at the device size and shown pixel for pixel, and the pointer's device pixel told to the form
// as the design pixel it belongs to.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/TApplication.h"
#include "platform/TCanvas.h"
#include "platform/TForm.h"
#include "platform/TWindowPeer.h"
#include "platform/controls/TPaintBox.h"
#include "platform/qt/TQtHost.h"

namespace {

int Argc = 1;
char Name[] = "TQtWindowScaleTest";
char* Argv[] = {Name, nullptr};

// Qt reads its scale factor when the application starts, so this comes first.
struct TScaledScreen {
  TScaledScreen() { qputenv("QT_SCALE_FACTOR", "1.5"); }
  ~TScaledScreen() { qunsetenv("QT_SCALE_FACTOR"); }
};

class QtWindowScaleTest : public ::testing::Test {
protected:
  QtWindowScaleTest() {
    App.CreateForm(Form);
    Form->SetClientSize(61, 47);
    Form->Show();
    for (const auto& [name, bounds, color] : {std::tuple{"a", TRect{10, 10, 17, 19}, clBlack},
                                              std::tuple{"b", TRect{17, 10, 22, 19}, clWhite}}) {
      auto& box = Form->CreateComponent<TPaintBox>();
      box.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
      box.OnClick = [this, name](TObject*) { Log.push_back(name); };
      box.OnPaint = [&box, color](TObject*) {
        box.Canvas().Brush.Color = color;
        box.Canvas().FillRect(box.ClientRect());
      };
    }
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  }

  QWidget& Window() const { return dynamic_cast<QWidget&>(Form->Peer()); }
  void SetUp() override {
    // A run of the whole program in one process started Qt before the factor was set.
    if (Window().devicePixelRatioF() != 1.5) GTEST_SKIP() << "Qt started before its scale factor was set";
  }

  // A click where Qt reports the pointer on a device pixel: its logical position.
  std::string ClickedAt(int deviceX, int deviceY) {
    Log.clear();
    const QPointF local(deviceX / 1.5, deviceY / 1.5);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
      QMouseEvent event(type, local, local, Window().mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
      event.setTimestamp(static_cast<quint64>(Time += 1000));
      QCoreApplication::sendEvent(&Window(), &event);
    }
    return Log.empty() ? std::string() : Log.back();
  }

  TScaledScreen Scaled;
  TQtHost Host{Argc, Argv, "org.example.blinkshot"};
  TApplication App{Host};
  TForm* Form = nullptr;
  std::vector<std::string> Log;
  int Time = 0;
};

TEST_F(QtWindowScaleTest, TheBufferHasTheDeviceSizeAndIsShownPixelForPixel) {
  const TBitmap& buffer = Form->Buffer();
  EXPECT_EQ(buffer.Width, 92);   // 61 x 1.5 rounded up
  EXPECT_EQ(buffer.Height, 71);  // 47 x 1.5 rounded up
  const QImage frame =
      QImage(reinterpret_cast<const uchar*>(buffer.Pixels.data()), buffer.Width, buffer.Height, buffer.Width * 4,
             QImage::Format_RGB32)
          .copy();
  const QImage shown = Window().grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), frame.size());
  EXPECT_EQ(shown, frame);
}

// Box a covers device columns 15 to 25 and b 26 to 32: Qt gives each as a fractional position.
TEST_F(QtWindowScaleTest, TheDevicePixelUnderThePointerIsOnItsDesignPixel) {
  struct Case {
    int DeviceX;
    const char* Expected;
  };
  const Case cases[] = {{14, ""}, {15, "a"}, {25, "a"}, {26, "b"}, {32, "b"}, {33, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.DeviceX);
    EXPECT_EQ(ClickedAt(c.DeviceX, 27), c.Expected);  // device row 27: design row 18, the boxes' last
  }
}

}  // namespace
