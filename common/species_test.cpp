/*
 * Checks that each lake type's species list has no duplicates and at most nine species, that the
 * two name tables differ at species 10, and that label 9 is 13 bytes long.
 */
#include "common/species.h"

#include <gtest/gtest.h>

namespace mirelund {
namespace {

TEST(Species, ListsHoldNoSpeciesTwiceAndAtMostNine) {
  for (int type = 1; type <= kLakeTypeCount; ++type) {
    int count = 0;
    bool seen[17] = {};
    for (std::uint8_t species : kLakeTypeSpecies[type]) {
      if (species == 0) continue;
      EXPECT_FALSE(seen[species]) << type;
      seen[species] = true;
      ++count;
    }
    EXPECT_LE(count, 9);
  }
  EXPECT_EQ(SpeciesName(10), "Browm Trout");
  EXPECT_EQ(kBulletinSpeciesNames[10], "Brown Trout");
  EXPECT_EQ(LakeTypeLabel(9).size(), 13u);
}

}  // namespace
}  // namespace mirelund
