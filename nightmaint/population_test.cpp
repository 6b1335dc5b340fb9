/*
 * Tests the population check at its edges. It covers the survivor test's cell, species and weight
 * rules, survivors moved up in order, and restocking from a lake type's list onto accepted cells.
 * It also checks shortfalls and emptied slots, and the exact weights and cells drawn from scripted
 * values.
 */
#include "nightmaint/population.h"

#include <gtest/gtest.h>

#include "common/cover_rating.h"
#include "common/weight.h"
#include "nightmaint/test_support.h"

namespace mirelund {
namespace {

constexpr std::uint16_t kOpenWater = MakeCell(0, 0, 0, 5);

TEST(SurvivorTest, DecidesEachFieldAtItsEdges) {
  LakeMapRecord lake = FlatLake(kOpenWater);
  // Cell numbers count from 1 and sit one lower in the array, as IsLiveFish reads them.
  lake.cells[41 - 1] = kOpenWater;    // row 2 column 1, made water for the test
  lake.cells[1159 - 1] = kOpenWater;  // row 29 column 39
  lake.CellAt(10, 10) = kLandCell;
  // The weight cases straddle each limit. Species 1 allows 22 lb, a limit word of 367 (22 × 16 +
  // 15). Species 7 allows 69 lb, or 1119. One less lives. Species 0 and 13 have limit 0, so none
  // of them live.
  struct Case {
    FishRecord fish;
    bool lives;
  } cases[] = {
      {{41, 10, 0, 1}, true},
      {{1159, 10, 0, 1}, true},
      {{40, 10, 0, 1}, false},
      {{1160, 10, 0, 1}, false},
      {{0, 10, 0, 1}, false},
      {{static_cast<std::uint16_t>(CellIndex(10, 10)), 10, 0, 1}, false},  // on land
      {{100, 10, 0, 0}, false},
      {{100, 10, 0, 13}, false},
      {{100, 10, 0, 12}, true},
      {{100, 367, 0, 1}, false},  // exactly 22 lb 15 oz, the Largemouth Bass limit
      {{100, 366, 0, 1}, true},
      {{100, 1118, 0, 7}, true},
      {{100, 1119, 0, 7}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLiveFish(c.fish, lake), c.lives)
        << "cell " << c.fish.cell << " weight " << c.fish.weight << " species " << int(c.fish.species);
  }
}

TEST(PopulationCheck, SurvivorsMoveUpWholeAndInOrder) {
  const LakeMapRecord lake = FlatLake(kOpenWater);
  FishPopulation population;
  population.slots[0] = {0, 0, 0, 0};        // caught
  population.slots[1] = {100, 50, 17, 1};    // survives
  population.slots[2] = {200, 60, 33, 14};   // species never kept
  population.slots[3] = {300, 70, 41, 5};    // survives
  ScriptedRandom random;
  PopulationCheck check(population, lake, random);
  // Only slots 1 and 3 live: slot 0 is on cell 0 and species 14 has limit 0. So 1500 − 2 = 1498
  // are gone.
  EXPECT_EQ(check.KeepSurvivors(), 1498);
  EXPECT_EQ(population.slots[0], (FishRecord{100, 50, 17, 1}));
  EXPECT_EQ(population.slots[1], (FishRecord{300, 70, 41, 5}));
  EXPECT_EQ(check.NextSlot(), 3);
  EXPECT_EQ(check.Survivors(1), 1);
  EXPECT_EQ(check.Survivors(5), 1);
  EXPECT_EQ(random.drawsMade, 0);
}

TEST(PopulationCheck, RestockFillsEachSpeciesInListOrderOnAcceptedCells) {
  LakeMapRecord lake = FlatLake(MakeCell(2, 0, 0, 10));
  lake.CellAt(15, 20) = MakeCell(3, 2, 2, 6);  // one weed bed of lower rating takes every catfish
  FishPopulation population;
  Random random(1);
  PopulationCheck check(population, lake, random);
  // With no KeepSurvivors call, every count is 0 and the next slot is 1. Lake type 1 places 750 of
  // species 1 in slots 1..750, then 750 of species 5 in slots 751..1500, all on the single weed
  // bed.
  EXPECT_TRUE(check.Restock(1).empty());
  for (int slot = 1; slot <= 1500; ++slot) {
    const FishRecord& fish = population.slots[static_cast<std::size_t>(slot - 1)];
    ASSERT_EQ(fish.species, slot <= 750 ? 1 : 5) << slot;
    ASSERT_GE(fish.cell, 41);
    ASSERT_LE(fish.cell, 1140);
    ASSERT_TRUE(AcceptsNewFish(fish.species, lake.Cell(fish.cell)));
    ASSERT_LT(fish.weight, SpeciesWeightLimit(fish.species));
    if (fish.species == 5) {
      ASSERT_EQ(fish.cell, CellIndex(15, 20));
    }
  }
}

TEST(PopulationCheck, SpeciesNoCellAcceptsIsLeftOutWithEmptySlots) {
  // A lake of one depth saved by the editor rates all its water 8 or more: no catfish cell.
  LakeMapRecord lake = LakeMapRecord::NewLake();
  ComputeCoverRatings(lake);
  FishPopulation population;
  population.slots[1400] = {500, 10, 5, 2};  // stale content beyond the survivors is cleared
  Random random(3);
  PopulationCheck check(population, lake, random);
  // Species 1 takes any water cell and fills slots 1..750. Species 5 finds no cell, so it is
  // reported with all 750 missing.
  const auto shortfalls = check.Restock(1);
  ASSERT_EQ(shortfalls.size(), 1u);
  EXPECT_EQ(shortfalls[0].species, 5);
  EXPECT_EQ(shortfalls[0].missing, 750);
  EXPECT_EQ(check.NextSlot(), 751);
  // The slot at index 1400 lies past the 750 fish placed, so only Restock's final emptying clears
  // it.
  for (int slot = 751; slot <= 1500; ++slot) EXPECT_EQ(population.slots[slot - 1], FishRecord{}) << slot;
}

TEST(PopulationCheck, NeverWritesPastTheLastSlotAndKeepsSurplusSurvivors) {
  const LakeMapRecord lake = FlatLake(kOpenWater);
  FishPopulation population;
  for (auto& fish : population.slots) fish = {100, 20, 5, 5};  // 1500 catfish, target 750
  Random random(5);
  PopulationCheck check(population, lake, random);
  EXPECT_EQ(check.KeepSurvivors(), 0);
  // Species 1 still wants 750, but the next slot is already 1501, so its loop adds none. Species
  // 5's 1500 exceed its target and all stay.
  EXPECT_TRUE(check.Restock(1).empty());
  EXPECT_EQ(check.NextSlot(), 1501);
  for (const auto& fish : population.slots) EXPECT_EQ(fish.species, 5);
}

TEST(PopulationCheck, UnknownLakeTypeStocksNothingAndEmptiesTheRest) {
  const LakeMapRecord lake = FlatLake(kOpenWater);
  FishPopulation population;
  for (auto& fish : population.slots) fish = {0, 0, 0, 0};
  population.slots[0] = {100, 20, 5, 3};
  population.slots[5] = {0, 99, 99, 99};
  Random random(5);
  PopulationCheck check(population, lake, random);
  check.KeepSurvivors();
  // Lake type 12 has no stocking list. KeepSurvivors copied dead fish only to index 1, so slot 5
  // is cleared by the emptying that starts at slot 2.
  EXPECT_TRUE(check.Restock(12).empty());
  EXPECT_EQ(population.slots[0], (FishRecord{100, 20, 5, 3}));
  EXPECT_EQ(population.slots[5], FishRecord{});
}

TEST(PlacementRules, EachSpeciesGroupTestsItsOwnField) {
  struct Case {
    int species;
    std::uint16_t cell;
    bool accepted;
  } cases[] = {
      {2, MakeCell(3, 1, 1, 10), true},  {4, MakeCell(3, 2, 2, 10), true},  {7, MakeCell(3, 3, 3, 10), true},
      {2, MakeCell(3, 5, 5, 10), true},  {2, MakeCell(3, 4, 4, 2), false},  {4, MakeCell(3, 0, 0, 2), false},
      {7, MakeCell(3, 6, 0, 2), false},  {1, MakeCell(0, 0, 0, 10), true},  {3, MakeCell(15, 0, 0, 2), false},
      {12, 0xFFF3, true},                {5, MakeCell(0, 0, 0, 7), true},   {5, MakeCell(0, 0, 0, 8), false},
      {11, MakeCell(2, 6, 0, 2), true},  {8, kLandCell, false},
  };
  // The bottom-tested species pass or fail on their bottom alone, even at rating 2. Species 5
  // marks the cover-rating edge: 7 is accepted and 8 is refused.
  for (const Case& c : cases) {
    EXPECT_EQ(AcceptsNewFish(c.species, c.cell), c.accepted) << c.species << " on " << std::hex << c.cell;
  }
}

TEST(NewFishWeight, BandsPercentagesAndOunces) {
  struct Case {
    int species;
    unsigned bandDraw, percentDraw, ounceDraw;
    std::uint16_t weight;
  } cases[] = {
      {3, 0, 0, 0, MakeWeight(1, 0)},       // p = 11: (11 x 11) div 100 = 1 lb
      {7, 998, 4, 15, MakeWeight(65, 15)},  // p = 95: (95 x 69) div 100 = 65 lb
      {1, 999, 9, 15, MakeWeight(22, 15)},  // p = 100 gives exactly the limit
      {1, 500, 9, 3, MakeWeight(4, 3)},     // last draw of the first band: p = 20
      {1, 501, 0, 0, MakeWeight(4, 0)},     // first of the second: p = 21
      {5, 945, 0, 0, MakeWeight(29, 0)},    // p = 51 of 58 lb
      {5, 946, 0, 0, MakeWeight(35, 0)},    // p = 61
      {10, 992, 0, 0, MakeWeight(23, 0)},   // p = 71 of 33 lb
      {10, 993, 0, 0, MakeWeight(26, 0)},   // p = 81
  };
  const LakeMapRecord lake = FlatLake(kOpenWater);
  FishPopulation population;
  // Each case scripts the band, percentage and ounce draws in the order NewFishWeight makes them.
  // Paired cases sit on either side of a band's last draw. For example, 945 gives 51 × 58 / 100 =
  // 29 lb and 946 gives 61 × 58 / 100 = 35 lb.
  for (const Case& c : cases) {
    ScriptedRandom random({c.bandDraw, c.percentDraw, c.ounceDraw});
    PopulationCheck check(population, lake, random);
    EXPECT_EQ(check.NewFishWeight(static_cast<std::uint8_t>(c.species)), c.weight)
        << "species " << c.species << " band draw " << c.bandDraw;
  }
}

TEST(PlaceNewFish, RedrawsRejectedCellsThenDrawsTheWeight) {
  LakeMapRecord lake = FlatLake(MakeCell(0, 0, 0, 9));
  lake.cells[41 + 7 - 1] = MakeCell(0, 0, 0, 7);  // the only cell a catfish takes
  FishPopulation population;
  // Cell draws 0 and 1 give cells 41 and 42, which rating 9 refuses, and 7 gives cell 48. Then
  // band 0, percentage 0 and ounces 5 make 11 × 58 / 100 = 6 lb 5 oz.
  ScriptedRandom random({0, 1, 7, 0, 0, 5});
  PopulationCheck check(population, lake, random);
  check.PlaceNewFish(5);
  EXPECT_EQ(random.Left(), 0u);
  EXPECT_EQ(population.slots[0], (FishRecord{48, MakeWeight(6, 5), 0, 5}));
}

}  // namespace
}  // namespace mirelund
