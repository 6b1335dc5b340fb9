/*
 * Checks fish movement on a grid of 1200 cells in rows of 40: NeighbourOf's clockwise stepping and
 * its refusals at the edges, the rule pass for each species and weather, the schooling limit, the
 * spread of holding depths, and a full MoveFish run of all three passes. Tests that need exact
 * moves use a ScriptedRandom whose draws are queued in advance. The statistical tests use a seeded
 * Random so that their results repeat. A fish is made by filling one population slot directly, and
 * each result is read back from that slot's cell and depth.
 */
#include "nightmaint/movement.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "common/cover_rating.h"
#include "common/weather.h"
#include "nightmaint/test_support.h"

namespace mirelund {
namespace {

// Row 15, column 20 lies far enough from every edge that no one-step move from it reaches the
// border.
constexpr int kCentre = CellIndex(15, 20);
using weather::kSunny, weather::kPartlyCloudy, weather::kCloudy;

// Only slot 0 is filled; every other slot stays as the default-constructed population left it.
FishPopulation OneFish(int cell, int species) {
  FishPopulation population;
  population.slots[0] = {static_cast<std::uint16_t>(cell), 16, 0, static_cast<std::uint8_t>(species)};
  return population;
}

// Start directions for slot 1, then 1 for the 1499 empty slots after it.
std::deque<unsigned> StartDirections(unsigned first) {
  // A queued draw d asks for direction d + 1, so zeros fill the rest and first - 1 gives the
  // wanted direction; StartDirections(4) queues 3 and then 1499 zeros.
  std::deque<unsigned> draws(1500, 0);
  draws[0] = first - 1;
  return draws;
}

TEST(NeighbourOf, StepsClockwiseAndNeverLeavesTheGridOrWrapsARow) {
  const int cell = CellIndex(10, 10);
  // Index 0 is direction 1, up and to the left, and the directions go clockwise to index 7,
  // straight left; direction 12 gives (12 - 1) % 8 = 3, which is +1.
  const int expected[] = {cell - 41, cell - 40, cell - 39, cell + 1, cell + 41, cell + 40, cell + 39, cell - 1};
  for (int direction = 1; direction <= 16; ++direction) {
    EXPECT_EQ(NeighbourOf(cell, direction), expected[(direction - 1) % 8]) << direction;
  }
  // Cell 1 has no row above it and cell 1200 none below, so those steps return 0, the off-grid
  // answer; cell 0 itself has no neighbours.
  EXPECT_EQ(NeighbourOf(1, 1), 0);
  EXPECT_EQ(NeighbourOf(CellIndex(2, 40), 4), 0);  // would wrap to row 3 column 1
  EXPECT_EQ(NeighbourOf(CellIndex(2, 1), 8), 0);
  EXPECT_EQ(NeighbourOf(1200, 5), 0);
  EXPECT_EQ(NeighbourOf(0, 4), 0);
}

TEST(MoveByRules, FlatSeekCoverScanEndsOneCellAwayInTheStartDirection) {
  const LakeMapRecord lake = FlatLake(MakeCell(2, 0, 0, 10));
  // Every start direction from 1 to 8 must end exactly one step that way, so the scan follows the
  // scripted start direction.
  for (unsigned start = 1; start <= 8; ++start) {
    FishPopulation population = OneFish(kCentre, 12);  // Rainbow Trout seek cover on a sunny day
    ScriptedRandom random(StartDirections(start));
    FishMovement(population, lake, kSunny, random).MoveByRules();
    EXPECT_EQ(population.slots[0].cell, NeighbourOf(kCentre, static_cast<int>(start))) << start;
  }
}

TEST(MoveByRules, BassWithNoStructureInReachStaysOnASunnyDay) {
  const LakeMapRecord lake = FlatLake(MakeCell(2, 0, 0, 10));
  FishPopulation population = OneFish(kCentre, 1);
  ScriptedRandom random(StartDirections(4));
  FishMovement(population, lake, kSunny, random).MoveByRules();
  EXPECT_EQ(population.slots[0].cell, kCentre);
  // With 1500 queued draws and exactly 1500 used, a bass that finds no structure asks for no
  // further random numbers.
  EXPECT_EQ(random.drawsMade, 1500);  // only the start directions: no wandering
}

TEST(MoveByRules, SpeciesWithoutARuleStayAndLakeTroutSeekDeeperWater) {
  LakeMapRecord lake = FlatLake(MakeCell(2, 0, 0, 10));
  lake.CellAt(15, 21) = MakeCell(5, 0, 0, 10);  // deeper to the right of the centre
  FishPopulation perch = OneFish(kCentre, 16);
  ScriptedRandom random(StartDirections(4));
  // Species 16 has no movement rule, so the deeper cell beside it is ignored.
  FishMovement(perch, lake, kCloudy, random).MoveByRules();
  EXPECT_EQ(perch.slots[0].cell, kCentre);

  FishPopulation trout = OneFish(kCentre, 11);
  ScriptedRandom random2(StartDirections(4));
  FishMovement(trout, lake, kPartlyCloudy, random2).MoveByRules();
  EXPECT_EQ(trout.slots[0].cell, CellIndex(15, 21)) << "onto the deeper cell, and no shallower step after it";
}

TEST(MoveByRules, WalledInFishNeverMoveInAnyPass) {
  LakeMapRecord lake = FlatLake(kLandCell);
  // The centre is the only water cell, so every pass finds no water neighbour to move into.
  lake.CellAt(15, 20) = MakeCell(1, 0, 0, 10);
  FishPopulation population;
  for (int i = 0; i < 12; ++i) {
    population.slots[static_cast<std::size_t>(i)] = {static_cast<std::uint16_t>(kCentre), 16, 0,
                                                     static_cast<std::uint8_t>(1 + i)};
  }
  for (int weather : {kSunny, kPartlyCloudy, kCloudy}) {
    // Seeding by the weather value gives each weather its own repeatable stream of draws.
    Random random(static_cast<std::uint64_t>(weather));
    FishPopulation moved = population;
    std::ostringstream out;
    LineConsole console(out, true);
    FishMovement(moved, lake, static_cast<std::uint8_t>(weather), random).MoveFish(console);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(moved.slots[static_cast<std::size_t>(i)].cell, kCentre);
    // Each pass label is padded to 20 characters and ended by a bare carriage return, so each one
    // overwrites the last on the console.
    EXPECT_EQ(out.str(), "    Moving Fish     \r    School Adjust   \r    Depth Adjust    \r");
  }
}

TEST(AdjustSchools, TwelveFishInOneCellLeaveSevenAndSpreadFive) {
  const LakeMapRecord lake = FlatLake(MakeCell(0, 0, 0, 10));
  FishPopulation population;
  for (int i = 0; i < 12; ++i) {
    // Twelve fish share one cell at slots 0, 3, …, 33; the spread pass must leave seven and move
    // five onto the eight neighbours.
    population.slots[static_cast<std::size_t>(i * 3)] = {static_cast<std::uint16_t>(kCentre), 16, 0, 14};
  }
  Random random(11);
  FishMovement(population, lake, kSunny, random).AdjustSchools();
  std::map<int, int> fishInCell;
  for (const auto& fish : population.slots) {
    if (!fish.IsEmpty()) ++fishInCell[fish.cell];
  }
  EXPECT_EQ(fishInCell[kCentre], 7);
  int around = 0;
  for (int direction = 1; direction <= 8; ++direction) around += fishInCell[NeighbourOf(kCentre, direction)];
  EXPECT_EQ(around, 5);
  // The fish that stay are the first seven in slot order, slots 0 to 18.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(population.slots[static_cast<std::size_t>(i * 3)].cell, kCentre);
}

// The range of holding depths a fish gets over many days.
std::pair<int, int> DepthRange(const LakeMapRecord& lake, int species, int weather) {
  // The sentinels 1000 and -1 give way to the first day's depth.
  int lowest = 1000, highest = -1;
  Random random(99);
  for (int day = 0; day < 400; ++day) {
    // A new one-fish population each day keeps days independent, while the single Random carried
    // across all 400 days gives each day fresh draws.
    FishPopulation population = OneFish(kCentre, species);
    FishMovement(population, lake, static_cast<std::uint8_t>(weather), random).AdjustDepths();
    lowest = std::min<int>(lowest, population.slots[0].depth);
    highest = std::max<int>(highest, population.slots[0].depth);
  }
  return {lowest, highest};
}

TEST(AdjustDepths, RangesBySpeciesWeatherAndNeighbours) {
  const LakeMapRecord flat5 = FlatLake(MakeCell(0, 0, 0, 10));
  const LakeMapRecord flat40 = FlatLake(MakeCell(7, 0, 0, 10));
  LakeMapRecord ledge = FlatLake(MakeCell(3, 0, 0, 10));  // 20 deep beside a 5-deep cell
  ledge.CellAt(14, 20) = MakeCell(0, 0, 0, 10);
  const LakeMapRecord timber = FlatLake(MakeCell(3, 3, 3, 10));
  struct Case {
    const LakeMapRecord* lake;
    int species, weather, lowest, highest;
  } cases[] = {
      {&flat5, 1, kSunny, 4, 5},      {&flat5, 2, kSunny, 2, 6},        {&flat40, 11, kCloudy, 37, 41},
      {&flat40, 8, kSunny, 1, 40},    {&flat40, 16, kSunny, 40, 40},    {&flat40, 3, kSunny, 21, 40},
      {&ledge, 1, kSunny, 6, 20},     {&ledge, 1, kPartlyCloudy, 1, 9}, {&ledge, 1, kCloudy, 1, 20},
      {&timber, 5, kSunny, 11, 20},   {&timber, 14, kSunny, 1, 20},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DepthRange(*c.lake, c.species, c.weather), std::make_pair(c.lowest, c.highest))
        << "species " << c.species << " weather " << c.weather;
  }
}

TEST(MoveFish, HostileMapsKeepEveryFishOnTheGrid) {
  Random random(2024);
  for (int trial = 0; trial < 20; ++trial) {
    LakeMapRecord lake;
    // Random 16-bit words make every cell value arbitrary; odd trials keep land and every other
    // bit exactly as drawn.
    for (auto& cell : lake.cells) cell = static_cast<std::uint16_t>(random.Below(65536));
    if (trial % 2 == 0) {
      for (auto& cell : lake.cells) cell &= 0x0F77;  // water everywhere, the ring included
    }
    FishPopulation population;
    for (auto& fish : population.slots) {
      fish = {static_cast<std::uint16_t>(1 + random.Below(1200)), 100, 0,
              static_cast<std::uint8_t>(1 + random.Below(16))};
    }
    std::ostringstream out;
    LineConsole console(out, true);
    // The weather cycles through 1, 2 and 3 across the trials.
    FishMovement(population, lake, static_cast<std::uint8_t>(1 + trial % 3), random).MoveFish(console);
    for (const auto& fish : population.slots) {
      // Whatever the map holds, every fish must end on cells 1 to 1200 and no deeper than 81.
      ASSERT_GE(fish.cell, 1);
      ASSERT_LE(fish.cell, 1200);
      ASSERT_LE(fish.depth, 81);
    }
  }
}

}  // namespace
}  // namespace mirelund
