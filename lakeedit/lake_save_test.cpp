/*
 * Checks the repairs PrepareLakeForSave makes before a save, each on a copy made by Saved: a fresh
 * lake's ratings, lone cells and land codes, the lake type and the boat start.
 */
#include "lakeedit/lake_save.h"

#include <gtest/gtest.h>

namespace mirelund {
namespace {

// Takes the lake by value, so the caller's lake stays as built and can be changed and saved again,
// as the boat start checks do.
LakeMapRecord Saved(LakeMapRecord lake) {
  PrepareLakeForSave(lake);
  return lake;
}

TEST(PrepareLakeForSave, RatesANewLakeAndKeepsItsRingTypeAndBoatStart) {
  const LakeMapRecord saved = Saved(LakeMapRecord::NewLake());
  // Away from the ring the top four bits are 0xA, with one side on the ring 0x9 and in a corner
  // 0x8, while ring cells stay 0xFFFF.
  struct Case {
    int row;
    int column;
    std::uint16_t word;
  } cases[] = {
      {10, 10, 0xA000}, {3, 3, 0xA000},  // away from the ring
      {2, 5, 0x9000},   {29, 20, 0x9000}, {15, 2, 0x9000}, {15, 39, 0x9000},  // one side on the ring
      {2, 2, 0x8000},   {2, 39, 0x8000},  {29, 2, 0x8000}, {29, 39, 0x8000},  // the corners
      {1, 1, 0xFFFF},   {1, 20, 0xFFFF},  {30, 40, 0xFFFF}, {12, 40, 0xFFFF},  // the ring
  };
  for (const Case& c : cases) EXPECT_EQ(saved.CellAt(c.row, c.column), c.word) << c.row << "," << c.column;
  EXPECT_EQ(saved.lakeType, 1);
  // 42 is row 2, column 2 at 40 cells a row: (2 - 1) x 40 + 2.
  EXPECT_EQ(saved.boatStart, 42);
  EXPECT_EQ(Saved(saved), saved) << "a second save writes the same ratings";
}

TEST(PrepareLakeForSave, ALoneDeeperCellAndLandCodesOnInnerCells) {
  LakeMapRecord lake = LakeMapRecord::NewLake();
  lake.CellAt(10, 10) = 0x0001;
  lake.CellAt(20, 20) = 0xF22F;  // a weed bed inserted on land: still land depth
  lake.CellAt(20, 30) = 0xFFF3;  // a depth inserted on land: water now
  const LakeMapRecord saved = Saved(lake);
  EXPECT_EQ(saved.CellAt(10, 10), 0x8001) << "(2 + 8 x 9) div 9";
  EXPECT_EQ(saved.CellAt(10, 11), 0x8000) << "(2 + 5 x 9 + 3 x 10) div 9";
  EXPECT_EQ(saved.CellAt(20, 20), 0xFFFF);
  // Only the top four bits take the rating; the low twelve of the inserted depth are kept.
  EXPECT_EQ(saved.CellAt(20, 30) & 0x0FFF, 0x0FF3);
  EXPECT_EQ(saved.CellAt(20, 30) >> 12, 8u) << "a lone depth of its own too: (2 + 8 x 9) div 9";
}

TEST(PrepareLakeForSave, LakeTypeOutsideTheTableBecomesOne) {
  for (const auto& [type, saved] : {std::pair{0, 1}, {12, 1}, {65535, 1}, {11, 11}, {1, 1}, {7, 7}}) {
    LakeMapRecord lake = LakeMapRecord::NewLake();
    lake.lakeType = static_cast<std::uint16_t>(type);
    EXPECT_EQ(Saved(lake).lakeType, saved) << type;
  }
}

TEST(PrepareLakeForSave, BoatStartOnLandOrOffTheMapMovesToTheFirstWaterCell) {
  LakeMapRecord lake = LakeMapRecord::NewLake();
  for (int column = 2; column <= 5; ++column) lake.CellAt(2, column) = kLandCell;
  // Row 2 is land up to column 5, so the first water cell is column 6: 40 + 6 = 46.
  EXPECT_EQ(Saved(lake).boatStart, 46);
  // 0 comes before the first cell, and 1201 is one past the last of 30 x 40.
  for (const std::uint16_t outside : {0, 1201, 40000}) {
    lake.boatStart = outside;
    EXPECT_EQ(Saved(lake).boatStart, 46) << outside;
  }
  lake.boatStart = 100;
  EXPECT_EQ(Saved(lake).boatStart, 100) << "a boat start on water stays";

  LakeMapRecord allLand = LakeMapRecord::NewLake();
  allLand.cells.fill(kLandCell);
  allLand.boatStart = 42;
  EXPECT_EQ(Saved(allLand).boatStart, 42) << "no water: the boat start stays where it was";
}

}  // namespace
}  // namespace mirelund
