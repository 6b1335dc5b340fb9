/*
 * Checks that Below stays within 0..n-1, reaches every value roughly evenly, and gives equal
 * sequences for equal seeds.
 */
#include "common/random.h"

#include <gtest/gtest.h>

namespace mirelund {
namespace {

TEST(Random, BelowStaysInRangeAndReachesEveryValue) {
  Random random(42);
  int seen[7] = {};
  for (int i = 0; i < 7000; ++i) {
    const unsigned value = random.Below(7);
    ASSERT_LT(value, 7u);
    ++seen[value];
  }
  // 7,000 draws over 7 values average 1,000 each; 800 leaves room for chance.
  for (int count : seen) EXPECT_GT(count, 800);
  EXPECT_EQ(random.Below(1), 0u);
  for (int i = 0; i < 1000; ++i) ASSERT_LT(random.Below(3000000000u), 3000000000u);
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
  Random first(2026);
  Random second(2026);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(first.Below(1000), second.Below(1000));
}

}  // namespace
}  // namespace mirelund
