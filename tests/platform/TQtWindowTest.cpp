// The real desktop's window hands the form what Qt reports, once each: presses with their time
// stamps and screen points, the double-click event Qt adds, keys, minimising. It sends the
// screen only the pixels a paint changed, and the screen still shows every frame exactly.
#include <gtest/gtest.h>

#include <QExposeEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/TApplication.h"
#include "platform/TCanvas.h"
#include "platform/TForm.h"
#include "platform/TPopupForm.h"
#include "platform/TWindowPeer.h"
#include "platform/controls/TPaintBox.h"
#include "platform/qt/TQtHost.h"
#include "platform/qt/TQtWindow.h"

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

  TQtHost Host{Argc, Argv, "org.example.blinkshot"};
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

// The window manager learns from Qt that a modal form is a dialog of its owner: a window of the
// dialog type, Qt's child of the owner's window and modal to it alone, so that popups and the
// tray's icon stay usable. Its tooltips show whether or not it is the active window.
TEST_F(QtWindowTest, AModalFormIsADialogOfItsOwnersWindowAlone) {
  TForm* dialog = nullptr;
  App.CreateForm(dialog);
  dialog->SetClientSize(100, 50);
  QWidget& window = Window(*dialog);
  EXPECT_EQ(window.windowType(), Qt::Window);
  dialog->Peer().SetModalOwner(&Form->Peer());
  EXPECT_TRUE(window.isWindow());
  EXPECT_EQ(window.windowType(), Qt::Dialog);
  EXPECT_EQ(window.parentWidget(), &Window(*Form));
  EXPECT_EQ(window.windowModality(), Qt::WindowModal);
  EXPECT_TRUE(window.testAttribute(Qt::WA_AlwaysShowToolTips));
  dialog->Peer().SetModalOwner(nullptr);
  EXPECT_EQ(window.windowModality(), Qt::NonModal);
}

// Qt deletes a window's children with it; a dialog's window belongs to its form all the same, and
// outlives an owner that goes first.
TEST_F(QtWindowTest, ADialogsWindowOutlivesItsOwnersWindow) {
  TForm* owner = nullptr;
  TForm* dialog = nullptr;
  App.CreateForm(owner);
  App.CreateForm(dialog);
  auto ownerWindow = std::make_unique<TQtWindow>(Host, *owner);
  dialog->Peer().SetModalOwner(ownerWindow.get());
  ASSERT_EQ(Window(*dialog).parentWidget(), ownerWindow.get());
  ownerWindow.reset();
  EXPECT_EQ(Window(*dialog).parentWidget(), nullptr);
  dialog->SetClientSize(120, 60);  // makes the frame anew
  dialog->Show();
  EXPECT_TRUE(Window(*dialog).isVisible());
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

// Records the areas Qt paints in a window: what the window asked Qt to update and send on.
class TPaintLog : public QObject {
public:
  QRegion Painted;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

// The form paints a bar; moving the bar and repainting the whole form changes only its rows.
class QtWindowPresentTest : public QtWindowTest {
protected:
  QtWindowPresentTest() {
    Form->OnPaint = [this](TObject*) {
      Form->Canvas().Brush.Color = clBlack;
      Form->Canvas().FillRect(Bar);
    };
    Window(*Form).installEventFilter(&Log);
    Settle();
  }

  // Runs every render and paint the loop has waiting.
  static void Settle() {
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  }
  // What the window's backing store holds: what the window system is sent.
  QImage Screen() {
    QWidget& window = Window(*Form);
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }
  // The whole frame rendered afresh; only once every render is done, as it renders into the
  // form's own buffer.
  QImage Frame() {
    Form->Render({0, 0, Form->ClientWidth(), Form->ClientHeight()});
    const TBitmap& buffer = Form->Buffer();
    return QImage(reinterpret_cast<const uchar*>(buffer.Pixels.data()), buffer.Width, buffer.Height, buffer.Width * 4,
                  QImage::Format_RGB32)
        .copy();
  }
  // Moves the bar and repaints the whole form, now or once the loop is idle.
  enum class TWay { Now, Later };
  void MoveBar(const TRect& bar, TWay way) {
    Bar = bar;
    way == TWay::Now ? Form->Repaint() : Form->Invalidate();
  }

  TRect Bar{20, 40, 120, 44};
  TPaintLog Log;
};

TEST_F(QtWindowPresentTest, ARepaintOfTheWholeFormPaintsOnlyTheRowsThatChanged) {
  for (const TWay way : {TWay::Now, TWay::Later}) {
    SCOPED_TRACE(way == TWay::Now ? "repainted now" : "invalidated");
    const TRect before = Bar, after = before.Offset(30, 20);
    Log.Painted = QRegion();
    MoveBar(after, way);
    Settle();
    EXPECT_FALSE(Log.Painted.isEmpty());
    for (const QRect& painted : Log.Painted) {
      const bool inRows = (painted.top() >= before.Top && painted.bottom() < before.Bottom) ||
                          (painted.top() >= after.Top && painted.bottom() < after.Bottom);
      EXPECT_TRUE(inRows) << "painted rows " << painted.top() << " to " << painted.bottom();
    }
    EXPECT_EQ(Screen(), Frame());
  }
}

TEST_F(QtWindowPresentTest, AnExposeAfterPartialPresentsShowsTheWholeFrame) {
  MoveBar({0, 10, 200, 12}, TWay::Now);
  MoveBar({50, 70, 60, 90}, TWay::Later);
  Settle();
  MoveBar({90, 0, 95, 100}, TWay::Now);
  QExposeEvent expose(QRegion(0, 0, Form->ClientWidth(), Form->ClientHeight()));
  QCoreApplication::sendEvent(Window(*Form).windowHandle(), &expose);
  Settle();
  const QImage frame = Frame();
  EXPECT_EQ(Screen(), frame);
  // A paint of the whole window, as after the window system lost its contents.
  EXPECT_EQ(Window(*Form).grab().toImage().convertToFormat(QImage::Format_RGB32), frame);
}

// The window system can ask for a paint (the first one, say) before the form's invalidated areas
// were rendered; it must not show the buffer as it was.
TEST_F(QtWindowPresentTest, APaintBeforeTheRenderShowsTheFormAsItIsNow) {
  MoveBar(Bar.Offset(10, 10), TWay::Later);
  Window(*Form).repaint();
  EXPECT_EQ(Screen(), Frame());
}

// Setting the client size, even to the same size, gives the form a new buffer that no longer
// tells what the window shows.
TEST_F(QtWindowPresentTest, ANewBufferIsPresentedWhole) {
  Bar = {0, 60, Form->ClientWidth(), 64};  // whole rows in the new buffer's colour
  Form->SetClientSize(Form->ClientWidth(), Form->ClientHeight());
  Settle();
  EXPECT_EQ(Screen(), Frame());
}

// The bar goes away and comes back: the pixels it leaves are the ones the window showed before.
TEST_F(QtWindowPresentTest, AChangeThatRevertsIsPresented) {
  struct Case {
    const char* Name;
    TWay Away, Back;
  };
  const Case cases[] = {{"both now", TWay::Now, TWay::Now},
                        {"away later, back now", TWay::Later, TWay::Now},
                        {"both later", TWay::Later, TWay::Later},
                        {"away now, back later", TWay::Now, TWay::Later}};
  const TRect home = Bar;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QImage atHome = Frame();
    MoveBar({0, 0, 200, 100}, c.Away);
    Settle();
    EXPECT_NE(Screen(), atHome);
    MoveBar(home, c.Back);
    Settle();
    EXPECT_EQ(Screen(), atHome);
  }
}

// A repaint of one place shows, before it returns, whatever waits to be shown elsewhere: a click
// moves the block by invalidating its old place and repainting it at the new one.
TEST_F(QtWindowPresentTest, ARepaintAlsoShowsWhatWaitsElsewhere) {
  for (const bool rendered : {false, true}) {
    SCOPED_TRACE(rendered ? "rendered, not painted yet" : "invalidated, not rendered yet");
    MoveBar(Bar.Offset(0, rendered ? 30 : -30), TWay::Later);
    if (rendered) QCoreApplication::sendPostedEvents(&Window(*Form), QEvent::MetaCall);
    Form->RepaintArea({0, 90, 10, 100});
    EXPECT_EQ(Screen(), Frame());
    Settle();
  }
}

// The form asks for no paints while hidden; a game can end meanwhile.
TEST_F(QtWindowPresentTest, WhatChangedWhileHiddenIsShownWithTheWindow) {
  Form->Hide();
  Settle();
  MoveBar(Bar.Offset(40, 40), TWay::Later);
  Form->Show();
  Settle();
  EXPECT_EQ(Screen(), Frame());
}

}  // namespace
