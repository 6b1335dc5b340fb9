#include "common/lake_map.h"

#include <gtest/gtest.h>

#include "common/cover_rating.h"
#include "common/fish.h"

namespace mirelund {
namespace {

TEST(LakeMapRecord, NewLakeHasTheEditorsDefaultBytes) {
  const LakeMapBytes bytes = LakeMapRecord::NewLake().Encode();
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[2], 42);
  EXPECT_EQ(bytes[3], 0);
  EXPECT_EQ(bytes[4], 12);
  EXPECT_EQ(std::string(bytes.begin() + 5, bytes.begin() + 17), "Lake No Name");
  for (int row = 1; row <= 30; ++row) {
    for (int column = 1; column <= 40; ++column) {
      const std::size_t offset = 28 + 2 * CellIndex(row, column);
      const bool ring = row == 1 || row == 30 || column == 1 || column == 40;
      EXPECT_EQ(bytes[offset] | bytes[offset + 1] << 8, ring ? 0xFFFF : 0) << row << "," << column;
    }
  }
}

TEST(LakeMapRecord, DecodeEncodeKeepsEveryByteAndPlacesCellsByIndex) {
  LakeMapBytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  bytes[4] = 200;  // a length byte beyond the field is kept, not trusted
  const LakeMapRecord lake = LakeMapRecord::Decode(bytes);
  EXPECT_EQ(lake.Encode(), bytes);
  EXPECT_EQ(lake.lakeName.Length(), 25u);
  EXPECT_EQ(lake.CellAt(2, 2), bytes[112] | bytes[113] << 8);
  EXPECT_EQ(lake.Cell(0), kLandCell);
  EXPECT_EQ(lake.Cell(1201), kLandCell);
}

TEST(FishPopulation, DecodeEncodeKeepsEveryByte) {
  FishPopulationBytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + 1);
  const FishPopulation population = FishPopulation::Decode(bytes);
  EXPECT_EQ(population.Encode(), bytes);
  EXPECT_EQ(population.slots[1].cell, bytes[6] | bytes[7] << 8);
  EXPECT_EQ(population.slots[1].species, bytes[11]);
}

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
  EXPECT_LE(CoverRating(lake.CellAt(20, 30)), 10u);
}

}  // namespace
}  // namespace mirelund
