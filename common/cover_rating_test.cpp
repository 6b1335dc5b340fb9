#include "common/cover_rating.h"

#include <gtest/gtest.h>

namespace mirelund {
namespace {

TEST(CoverRating, NewLakeSavedUnchanged) {
  LakeMapRecord lake = LakeMapRecord::NewLake();
  ComputeCoverRatings(lake);
  EXPECT_EQ(lake.CellAt(10, 10), 0xA000);
  EXPECT_EQ(lake.CellAt(2, 5), 0x9000);
  EXPECT_EQ(lake.CellAt(2, 2), 0x8000);
  EXPECT_EQ(lake.CellAt(29, 39), 0x8000);
  EXPECT_EQ(lake.CellAt(1, 1), kLandCell);
  LakeMapRecord again = lake;
  ComputeCoverRatings(again);
  EXPECT_EQ(again, lake);
}

TEST(CoverRating, DeepHoleAndEditedLandCells) {
  LakeMapRecord lake = LakeMapRecord::NewLake();
  lake.CellAt(10, 10) = 1;       // one cell of depth 10 in a flat of depth 5
  lake.CellAt(20, 20) = 0xF22F;  // land with a weed bed inserted: stays land
  lake.CellAt(20, 30) = 0xFFF3;  // land with a depth inserted: water now
  ComputeCoverRatings(lake);
  EXPECT_EQ(CoverRating(lake.CellAt(10, 10)), 8u);  // (2 + 8 x 9) div 9
  EXPECT_EQ(lake.CellAt(20, 20), kLandCell);
  EXPECT_EQ(lake.CellAt(20, 30) & 0x0FFF, 0x0FF3);
  EXPECT_EQ(CoverRating(lake.CellAt(20, 30)), 8u);  // a lone depth of its own too: (2 + 8 x 9) div 9
}

}  // namespace
}  // namespace mirelund
