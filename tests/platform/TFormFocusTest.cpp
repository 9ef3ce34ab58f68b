// A form's keyboard focus and its controls' press, on the test host: Tab reaches only the shown,
// enabled push buttons, a button that goes away gives the focus up, and a press takes the guards
// of a click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/TPaintBox.h"
#include "tests/support/TestApp.h"

namespace {

class FormFocusTest : public ::testing::Test {
protected:
  TTestApp Test;
  TForm& Form = Test.MakeForm(300, 100);
  std::vector<std::string> Log;

  // Sets no bounds, since these tests reach the controls through the keyboard and PressControl,
  // not the pointer. The role decides whether Tab can stop on a control, and OnClick writes the
  // name down, so Log shows which buttons were pressed and how often.
  TPaintBox& Add(const char* name, TAccessibleRole role) {
    auto& control = Form.CreateComponent<TPaintBox>();
    control.Name = name;
    control.SetAccessibleRole(role);
    control.OnClick = [this, name](TObject*) { Log.push_back(name); };
    return control;
  }

  std::string Focused() const { return Form.FocusedControl() != nullptr ? Form.FocusedControl()->Name : "none"; }

  // Presses Tab count times and notes the focus after each press. The focus carries over from one
  // call to the next, so a later call goes on from where the last one stopped.
  std::vector<std::string> Tabs(int count, TShiftState shift = 0) {
    std::vector<std::string> order;
    for (int i = 0; i < count; ++i) {
      Test.Host.PressKey(Form, VK_TAB, shift);
      order.push_back(Focused());
    }
    return order;
  }
};

TEST_F(FormFocusTest, TabGoesRoundTheShownEnabledButtonsOnly) {
  Add("a", arPushButton);
  Add("label", arStaticText);
  Add("hidden", arPushButton).Hide();
  Add("disabled", arPushButton).SetEnabled(false);
  Add("b", arPushButton);
  Add("drawn", arNone);
  // With no focus yet, the first Tab takes "a", the second skips three controls to "b" and the
  // third wraps to "a". Going back from "a" then wraps to "b".
  EXPECT_EQ(Tabs(3), (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_EQ(Tabs(2, ssShift), (std::vector<std::string>{"b", "a"}));

  // Control 0 is "a", which has the focus at this point. Once it is lost, Shift+Tab starts from
  // the far end, at "b".
  Form.Controls()[0]->SetEnabled(false);
  EXPECT_EQ(Focused(), "none");
  EXPECT_EQ(Tabs(1, ssShift), (std::vector<std::string>{"b"}));
}

TEST_F(FormFocusTest, EnterAndSpacePressTheFocusedButtonOthersGoToTheForm) {
  TPaintBox& button = Add("button", arPushButton);
  std::vector<TVirtualKey> keys;
  Form.OnKeyDown = [&](TObject*, TVirtualKey& key, TShiftState) { keys.push_back(key); };
  // Nothing has the focus before the first Tab, so this Return goes to the form's OnKeyDown.
  Test.Host.PressKey(Form, VK_RETURN);
  Test.Host.PressKey(Form, VK_TAB);
  Test.Host.PressKey(Form, VK_RETURN);
  Test.Host.PressKey(Form, VK_SPACE);
  Test.Host.PressKey(Form, VK_ESCAPE);
  EXPECT_EQ(Log, (std::vector<std::string>{"button", "button"}));
  // The Tab and the two keys that pressed the button are missing here: the form's handler does not
  // see them.
  EXPECT_EQ(keys, (std::vector<TVirtualKey>{VK_RETURN, VK_ESCAPE}));

  button.Hide();
  Test.Host.PressKey(Form, VK_SPACE);
  EXPECT_EQ(keys.back(), VK_SPACE);
  EXPECT_EQ(Log.size(), 2u);
}

TEST_F(FormFocusTest, PressTakesTheGuardsOfAClick) {
  TPaintBox& button = Add("button", arPushButton);
  EXPECT_TRUE(Form.PressControl(button));
  button.SetEnabled(false);
  EXPECT_FALSE(Form.PressControl(button));
  button.SetEnabled(true);
  button.Hide();
  EXPECT_FALSE(Form.PressControl(button));
  button.Show();

  TForm& dialog = Test.MakeForm();
  // Starts as true, so the check below also fails if the driver never runs.
  bool pressedWhileModal = true;
  // Runs inside ShowModal and has to close the dialog itself. The button is shown and enabled
  // again by now, so only the modal dialog can refuse the press.
  Test.Host.ModalDriver = [&](TForm& modal) {
    pressedWhileModal = Form.PressControl(button);
    modal.Close();
  };
  dialog.ShowModal();
  EXPECT_FALSE(pressedWhileModal);
  EXPECT_EQ(Log, (std::vector<std::string>{"button"}));
}

}  // namespace
