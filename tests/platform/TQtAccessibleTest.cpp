// The real desktop's window as Qt's accessibility bridge reads it: the form's role and caption,
// its shown controls as children with their answers and screen rectangles, and the press action
// run through the form's guards once the call has returned. The changes it announces need a
// bridge that listens; the end-to-end test hears them over AT-SPI.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TPaintBox.h"
#include "platform/TWindowPeer.h"
#include "platform/qt/TQtHost.h"

namespace {

int Argc = 1;
char Name[] = "TQtAccessibleTest";
char* Argv[] = {Name, nullptr};

// A push button of the platform's own: a paint box given the button's answers.
TPaintBox& MakeButton(TForm& form, const char* caption, TRect bounds) {
  auto& button = form.CreateComponent<TPaintBox>();
  button.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  button.SetAccessibleRole(arPushButton);
  button.SetAccessibleName(caption);
  return button;
}

class QtAccessibleTest : public ::testing::Test {
protected:
  QtAccessibleTest() {
    App.CreateForm(Form);
    Form->SetCaption("Blinkshot");
    Form->SetClientSize(300, 200);
    Title = &Form->CreateComponent<TLabel>();
    Title->SetBounds(10, 10, 100, 20);
    Title->SetCaption("Title");
    Start = &MakeButton(*Form, "START!", Bounds(10, 150, 80, 30));
    Start->OnClick = [this](TObject*) { Presses.push_back("START!"); };
    Hidden = &MakeButton(*Form, "Back", Bounds(100, 150, 80, 30));
    Hidden->Hide();
    Drawn = &Form->CreateComponent<TPaintBox>();  // no role: out of the tree
    Drawn->SetBounds(200, 10, 17, 17);
    Form->Show();
  }

  QAccessibleInterface* Window() const { return QAccessible::queryAccessibleInterface(&dynamic_cast<QWidget&>(Form->Peer())); }

  TQtHost Host{Argc, Argv, "org.example.blinkshot"};
  TApplication App{Host};
  TForm* Form = nullptr;
  TLabel* Title = nullptr;
  TPaintBox* Start = nullptr;
  TPaintBox* Hidden = nullptr;
  TPaintBox* Drawn = nullptr;
  std::vector<std::string> Presses;
};

TEST_F(QtAccessibleTest, WindowListsItsShownControls) {
  QAccessibleInterface* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(window->text(QAccessible::Name), "Blinkshot");
  ASSERT_EQ(window->childCount(), 2);

  QAccessibleInterface* title = window->child(0);
  EXPECT_EQ(title->role(), QAccessible::StaticText);
  EXPECT_EQ(title->text(QAccessible::Name), "Title");
  ASSERT_NE(title->textInterface(), nullptr);
  EXPECT_EQ(title->textInterface()->text(0, title->textInterface()->characterCount()), "Title");
  QAccessibleInterface* start = window->child(1);
  EXPECT_EQ(start->role(), QAccessible::Button);
  EXPECT_EQ(start->text(QAccessible::Name), "START!");
  EXPECT_EQ(start->parent(), window);
  EXPECT_EQ(window->indexOfChild(start), 1);
  // The same control keeps the same interface, so a screen reader keeps talking to it.
  EXPECT_EQ(window->child(1), start);

  const TPoint origin = Form->ClientOrigin();
  EXPECT_EQ(start->rect(), QRect(origin.X + 10, origin.Y + 150, 80, 30));
  EXPECT_EQ(window->childAt(origin.X + 15, origin.Y + 155), start);
  EXPECT_EQ(window->childAt(origin.X + 205, origin.Y + 15), nullptr);  // the control with no role

  const QAccessible::State state = start->state();
  EXPECT_FALSE(state.invisible);
  EXPECT_FALSE(state.offscreen);
  EXPECT_FALSE(state.disabled);
  EXPECT_TRUE(state.focusable);
  EXPECT_FALSE(state.focused);
}

TEST_F(QtAccessibleTest, PressRunsTheClickOnceTheCallHasReturned) {
  QAccessibleInterface* start = Window()->child(1);
  QAccessibleActionInterface* actions = start->actionInterface();
  ASSERT_NE(actions, nullptr);
  EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(Presses.empty());
  QCoreApplication::processEvents();
  EXPECT_EQ(Presses, std::vector<std::string>{"START!"});
  EXPECT_EQ(Window()->child(0)->actionInterface(), nullptr);  // a label has nothing to press

  // Disabled between the call and its running: the guard of a click holds.
  actions->doAction(QAccessibleActionInterface::pressAction());
  Start->SetEnabled(false);
  QCoreApplication::processEvents();
  EXPECT_EQ(Presses.size(), 1u);
}

TEST_F(QtAccessibleTest, TabFocusIsReadAsTheFocusChild) {
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(&dynamic_cast<QWidget&>(Form->Peer()), &tab);
  EXPECT_EQ(Form->FocusedControl(), Start);
  EXPECT_EQ(Window()->focusChild(), Window()->child(1));
  EXPECT_TRUE(Window()->child(1)->state().focused);
}

}  // namespace
