// Timers on the virtual clock: periods, the minimum period, rhythm, and stopping.
#include <gtest/gtest.h>

#include <vector>

#include "platform/TTimer.h"
#include "tests/support/TestApp.h"

namespace {

class TimerTest : public ::testing::Test {
protected:
  TTestApp Test;
  TForm& Form = Test.MakeForm();
  std::vector<std::int64_t> Ticks;

  TTimer& MakeTimer(unsigned interval, bool enabled = true) {
    auto& timer = Form.CreateComponent<TTimer>();
    timer.SetEnabled(enabled);
    timer.SetInterval(interval);
    timer.OnTimer = [this](TObject*) { Ticks.push_back(Test.Host.NowMs()); };
    return timer;
  }
};

TEST_F(TimerTest, TicksEveryIntervalWhileEnabled) {
  auto& timer = MakeTimer(150);
  Test.Host.Advance(450);
  timer.SetEnabled(false);
  Test.Host.Advance(1000);
  EXPECT_EQ(Ticks, (std::vector<std::int64_t>{150, 300, 450}));
}

TEST_F(TimerTest, ShortIntervalsAreRaisedToTheMinimumPeriod) {
  MakeTimer(1);
  Test.Host.Advance(35);
  EXPECT_EQ(Ticks, (std::vector<std::int64_t>{10, 20, 30}));
}

TEST_F(TimerTest, EnablingARunningTimerKeepsItsRhythm) {
  auto& timer = MakeTimer(150);
  Test.Host.Advance(100);
  timer.SetEnabled(true);
  Test.Host.Advance(100);
  timer.SetEnabled(true);
  Test.Host.Advance(100);
  EXPECT_EQ(Ticks, (std::vector<std::int64_t>{150, 300}));
}

TEST_F(TimerTest, ReEnablingAStoppedTimerStartsAFreshPeriod) {
  auto& timer = MakeTimer(150);
  Test.Host.Advance(100);
  timer.SetEnabled(false);
  Test.Host.Advance(10);
  timer.SetEnabled(true);
  Test.Host.Advance(200);
  EXPECT_EQ(Ticks, (std::vector<std::int64_t>{260}));
}

TEST_F(TimerTest, ATickCanStopItsOwnTimer) {
  auto& timer = MakeTimer(50);
  timer.OnTimer = [&](TObject*) {
    Ticks.push_back(Test.Host.NowMs());
    if (Ticks.size() == 2) timer.SetEnabled(false);
  };
  Test.Host.Advance(500);
  EXPECT_EQ(Ticks, (std::vector<std::int64_t>{50, 100}));
}

TEST_F(TimerTest, TimersFireInOrderOfTheirDueTimes) {
  std::vector<int> order;
  auto& slow = MakeTimer(30);
  auto& fast = MakeTimer(20);
  slow.OnTimer = [&](TObject*) { order.push_back(30); };
  fast.OnTimer = [&](TObject*) { order.push_back(20); };
  Test.Host.Advance(60);
  EXPECT_EQ(order, (std::vector<int>{20, 30, 20, 30, 20}));  // a tie goes to the timer started first
}

// A sleeping timer skips its ticks; woken, it goes on in its old rhythm, from the first point of
// it that has not passed, or from now when another tick woke it before its own turn came.
TEST_F(TimerTest, ASleepingTimerWakesIntoItsRhythm) {
  auto& timer = MakeTimer(10);
  timer.OnTimer = [&](TObject*) {
    Ticks.push_back(Test.Host.NowMs());
    timer.SleepUntilHoverSceneChanges();
  };
  Test.Host.Advance(95);
  Test.App.HoverSceneChanged();
  Test.Host.Advance(5);
  Test.App.HoverSceneChanged();  // its tick at 100 has passed
  Test.Host.Advance(300);
  auto& waker = MakeTimer(100);  // due at 500, after the sleeper's turn at 500
  waker.OnTimer = [&](TObject*) { Test.App.HoverSceneChanged(); };
  Test.Host.Advance(210);
  EXPECT_EQ(Ticks, (std::vector<std::int64_t>{10, 100, 110, 510, 610}));
}

}  // namespace
