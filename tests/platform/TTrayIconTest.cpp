// The notification-area icon: what the desktop is asked to show, and the user's actions on it
// reaching the program as handlers, also while a form is modal.
#include <gtest/gtest.h>

#include <vector>

#include "platform/TPlatformError.h"
#include "platform/TTrayIcon.h"
#include "tests/support/TestApp.h"

namespace {

class TrayIconTest : public ::testing::Test {
protected:
  TTestApp Test;
  TForm& Main = Test.MakeForm();
  TTrayIcon& Icon = Main.CreateComponent<TTrayIcon>();
};

TEST_F(TrayIconTest, ShowsItsPictureAndTooltipWhileVisibleAndGoesWithItsOwner) {
  Icon.SetIcon("blinkshot");
  Icon.SetHint("Blinkshot");
  ASSERT_EQ(Test.Host.TrayIcons().size(), 1u);
  EXPECT_FALSE(Test.Host.TrayIcons()[0].Visible);  // not before it is asked to show
  Icon.SetIconVisible(true);
  const TTrayIconState shown = Test.Host.TrayIcons()[0];
  EXPECT_EQ(shown.Icon, "blinkshot");
  EXPECT_EQ(shown.ToolTip, "Blinkshot");
  EXPECT_TRUE(shown.Visible);

  TForm* other = nullptr;
  Test.App.CreateForm(other);
  auto& second = other->CreateComponent<TTrayIcon>();
  second.SetIconVisible(true);
  EXPECT_EQ(Test.Host.TrayIcons().size(), 2u);
}

TEST_F(TrayIconTest, DoubleClickAndRightClickRunTheirHandlersWhileAFormIsModal) {
  std::vector<TPoint> popups;
  int doubleClicks = 0;
  Icon.OnDblClick = [&](TObject* sender) {
    EXPECT_EQ(sender, &Icon);
    ++doubleClicks;
  };
  Icon.OnContextPopup = [&](TObject*, TPoint screen) { popups.push_back(screen); };
  TForm* dialog = nullptr;
  Test.App.CreateForm(dialog);
  Test.Host.ModalDriver = [&](TForm& shown) {
    Test.Host.DoubleClickTrayIcon(Icon);
    Test.Host.RightClickTrayIcon(Icon, {1800, 1060});
    shown.Close();
  };
  dialog->ShowModal();
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(popups, (std::vector<TPoint>{{1800, 1060}}));
}

TEST_F(TrayIconTest, FailingHandlerIsReportedAndTheIconGoesOnWorking) {
  int runs = 0;
  Icon.OnDblClick = [&](TObject*) {
    ++runs;
    throw TPlatformError("Failed to get data for 'x'");
  };
  Test.Host.DoubleClickTrayIcon(Icon);
  Test.Host.DoubleClickTrayIcon(Icon);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Test.Host.MessageBoxes.size(), 2u);
}

}  // namespace
