/*
 * Checks that decoding and encoding a fish population round-trips every byte and puts fields at
 * their offsets.
 */
#include "common/fish.h"

#include <gtest/gtest.h>

namespace mirelund {
namespace {

TEST(FishPopulation, DecodeEncodeKeepsEveryByte) {
  FishPopulationBytes bytes{};
  // i * 13 + 1, cut to a byte, gives neighbouring bytes different values, so a misplaced field
  // would show.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + 1);
  const FishPopulation population = FishPopulation::Decode(bytes);
  EXPECT_EQ(population.Encode(), bytes);
  // Slot 1 starts at byte 6, with its cell stored low byte first.
  EXPECT_EQ(population.slots[1].cell, bytes[6] | bytes[7] << 8);
  EXPECT_EQ(population.slots[1].species, bytes[11]);
}

}  // namespace
}  // namespace mirelund
