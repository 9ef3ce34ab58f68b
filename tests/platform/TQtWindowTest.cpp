// The real desktop's window hands the form what Qt reports, once each: presses with their time
// stamps and screen points, the double-click event Qt adds, keys, minimising.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "platform/TPaintBox.h"
#include "platform/TPopupForm.h"
#include "platform/TWindowPeer.h"
#include "platform/qt/TQtHost.h"

namespace {

int Argc = 1;
char Name[] = "TQtWindowTest";
char* Argv[] = {Name, nullptr};

class QtWindowTest : public ::testing::Test {
protected:
  QtWindowTest() {
    App.CreateForm(Form);
    Form->SetClientSize(200, 100);
    Form->Show();
    auto& box = Form->CreateComponent<TPaintBox>();
    box.SetBounds(10, 10, 50, 50);
    box.OnClick = [this](TObject*) { Log.push_back("click"); };
    box.OnDblClick = [this](TObject*) { Log.push_back("dblclick"); };
  }

  static QWidget& Window(TForm& form) { return dynamic_cast<QWidget&>(form.Peer()); }

  // One mouse event at client point (20, 20), stamped with a time in ms.
  void Send(QEvent::Type type, unsigned long time, int x = 20) {
    const QPointF local(x, 20);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, local, Window(*Form).mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(&Window(*Form), &event);
  }
  // What a quick second click looks like from Qt: the press, then a double-click event with the
  // same time stamp, then the release.
  void Click(unsigned long time, bool withDoubleClickEvent = false, int x = 20) {
    Send(QEvent::MouseButtonPress, time, x);
    if (withDoubleClickEvent) Send(QEvent::MouseButtonDblClick, time, x);
    Send(QEvent::MouseButtonRelease, time + 5, x);
  }

  TQtHost Host{Argc, Argv};
  TApplication App{Host};
  TForm* Form = nullptr;
  std::vector<std::string> Log;
};

TEST_F(QtWindowTest, SecondPressReportedTwiceByQtIsOneDoubleClick) {
  Click(1000);
  Click(1100, true);
  EXPECT_EQ(Log, (std::vector<std::string>{"click", "dblclick"}));
}

// Some desktops send the double-click event without the press before it.
TEST_F(QtWindowTest, DoubleClickEventWithoutItsPressStillCounts) {
  Click(1000);
  Send(QEvent::MouseButtonDblClick, 1100);
  Send(QEvent::MouseButtonRelease, 1105);
  EXPECT_EQ(Log, (std::vector<std::string>{"click", "dblclick"}));
}

TEST_F(QtWindowTest, DoubleClickFollowsTheDesktopsIntervalAndReach) {
  QGuiApplication::styleHints()->setMouseDoubleClickInterval(300);
  const int reach = QGuiApplication::styleHints()->mouseDoubleClickDistance();
  Click(1000);
  Click(1301);  // too late
  Click(5000);
  Click(5100, false, 20 + reach + 1);  // too far
  Click(9000);
  Click(9300, true, 20 + reach);  // in time and within reach
  EXPECT_EQ(Log, (std::vector<std::string>{"click", "click", "click", "click", "click", "dblclick"}));
}

TEST_F(QtWindowTest, EscapeClosesAPopup) {
  TPopupForm* popup = nullptr;
  App.CreateForm(popup);
  popup->SetClientSize(100, 50);
  popup->Popup({300, 300});
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&Window(*popup), &escape);
  EXPECT_FALSE(popup->Visible());
}

TEST_F(QtWindowTest, MinimisingIsReportedOnce) {
  int reports = 0;
  Form->OnMinimize = [&](TObject*) { ++reports; };
  Form->Minimize();
  QCoreApplication::processEvents();
  Form->Minimize();
  QCoreApplication::processEvents();
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(Form->WindowState(), wsMinimized);
}

}  // namespace
