// The random generator: reseeded from the high-resolution counter, uniform over 0..n-1.
#include <gtest/gtest.h>

#include <vector>

#include "platform/TRandom.h"
#include "tests/support/TestApp.h"

namespace {

TEST(Random, SameCounterGivesTheSameSequence) {
  TTestApp test;
  test.Host.Counter = 987654321;
  Randomize();
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random(1000));
  // Set again because the counter need not stand still between calls; the reseeding test below
  // relies on it moving.
  test.Host.Counter = 987654321;
  Randomize();
  std::vector<int> second;
  for (int i = 0; i < 20; ++i) second.push_back(Random(1000));
  EXPECT_EQ(first, second);
}

TEST(Random, StaysInRangeAndReachesBothEnds) {
  TTestApp test;
  Randomize();
  // Both start outside 0..791, so the first draw replaces them: 500 makes both 500.
  int low = 1000, high = -1;
  // About 25 draws for each of the 792 values, so missing either end by chance is very unlikely.
  for (int i = 0; i < 20000; ++i) {
    const int value = Random(792);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 792);
    low = std::min(low, value);
    high = std::max(high, value);
  }
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 791);
}

TEST(Random, ReseedingLaterGivesAnotherSequence) {
  TTestApp test;
  Randomize();
  const int first = Random(1000000);
  Randomize();
  EXPECT_NE(Random(1000000), first);
}

// A range of zero or less has no value to draw; the answer is 0, even without a Randomize first.
TEST(Random, EmptyRangeGivesZero) {
  TTestApp test;
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
}

}  // namespace
