/*
 * Tests the parts a lake picture is built from. It covers cell colours for depth, land and unknown
 * codes, the cover a cell shows, the species colours, and the fish count with the summary and
 * facts made from it. It also covers where fish marks sit inside a cell and the texts for lake
 * type, boat start and name. Each test builds its cells with MakeCell or edits a fresh lake from
 * TestLake, so no file is read.
 */
#include "lakeview/lake_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace mirelund {
namespace {

// Sum of the three channels, used only to compare how light two shades are.
int Brightness(Rgb colour) { return colour.red + colour.green + colour.blue; }

TEST(CellColour, ShadesDarkenWithDepthAndLandAndUnknownCodesStandApart) {
  std::set<std::tuple<int, int, int>> seen;
  // Depth codes 0 to 7 are water. Each shade must be darker than the one before it and bluer than
  // it is red. All of them are collected so the test can check that none matches the land or
  // unknown colour.
  for (unsigned depth = 0; depth < 8; ++depth) {
    const Rgb shade = CellColour(MakeCell(depth, 0, 0, 10));
    if (depth > 0) {
      EXPECT_LT(Brightness(shade), Brightness(CellColour(MakeCell(depth - 1, 0, 0, 10)))) << depth;
    }
    EXPECT_GT(shade.blue, shade.red) << "water is blue at " << DepthOfCode(depth) << " ft";
    seen.insert({shade.red, shade.green, shade.blue});
  }
  EXPECT_EQ(CellColour(kLandCell), kLandColour);
  EXPECT_EQ(CellColour(MakeCell(kLandCode, 3, 2, 9)), kLandColour) << "a land depth is land whatever the other codes";
  // Codes 8 and 14 lie past the water depths and are not the land code, so both must get the
  // unknown colour.
  for (const unsigned depth : {8u, 14u}) EXPECT_EQ(CellColour(MakeCell(depth, 0, 0, 10)), kUnknownColour);
  EXPECT_FALSE(seen.contains({kLandColour.red, kLandColour.green, kLandColour.blue}));
  EXPECT_FALSE(seen.contains({kUnknownColour.red, kUnknownColour.green, kUnknownColour.blue}));
}

TEST(CoverOf, TheSurfaceCoverElseTheBottomUnderOpenWater) {
  // By these cases, MakeCell's third code is the surface cover and its second the bottom. A known
  // surface cover wins. A bottom shows only when the surface code is 0. A code out of either
  // range, or land given as a surface code, gives Unknown, and a land cell has no cover at all.
  const struct {
    std::uint16_t cell;
    Cover cover;
  } cases[] = {
      {MakeCell(2, 0, 0, 10), Cover::None},
      {MakeCell(2, 1, 1, 10), Cover::LilyPads},
      {MakeCell(2, 2, 2, 10), Cover::WeedBed},
      {MakeCell(2, 3, 3, 10), Cover::StandingTimber},
      {MakeCell(2, 4, 4, 10), Cover::BoatDock},
      {MakeCell(2, 5, 5, 10), Cover::BrushPile},
      {MakeCell(2, 6, 2, 10), Cover::WeedBed},  // the surface hides the bottom
      {MakeCell(2, 1, 0, 10), Cover::LilyPadStems},
      {MakeCell(2, 2, 0, 10), Cover::SubmergedWeeds},
      {MakeCell(2, 3, 0, 10), Cover::SubmergedTimber},
      {MakeCell(2, 4, 0, 10), Cover::WoodenPilings},
      {MakeCell(2, 5, 0, 10), Cover::SubmergedBrush},
      {MakeCell(2, 6, 0, 10), Cover::RockyBottom},
      {MakeCell(2, 7, 0, 10), Cover::LargeBoulders},
      {MakeCell(2, 8, 0, 10), Cover::Unknown},
      {MakeCell(2, 0, 6, 10), Cover::Unknown},
      {MakeCell(2, 0, kLandCode, 10), Cover::Unknown},
      {kLandCell, Cover::None},
  };
  for (const auto& [cell, cover] : cases) EXPECT_EQ(CoverOf(cell), cover) << std::hex << cell;
}

TEST(SpeciesColour, SixteenColoursAndGreyForAnUnknownSpecies) {
  std::set<std::tuple<int, int, int>> colours;
  // Species 1 to kSpeciesCount must give 16 different colours, none of them the grey that species
  // 0, 17 and 255 get.
  for (int species = 1; species <= kSpeciesCount; ++species) {
    const Rgb colour = SpeciesColour(species);
    colours.insert({colour.red, colour.green, colour.blue});
  }
  EXPECT_EQ(colours.size(), 16u);
  EXPECT_FALSE(colours.contains({kUnknownSpeciesColour.red, kUnknownSpeciesColour.green, kUnknownSpeciesColour.blue}));
  for (const int unknown : {0, 17, 255}) EXPECT_EQ(SpeciesColour(unknown), kUnknownSpeciesColour);
}

// A lake of open water inside its land ring, one water cell made land.
LakeMapRecord TestLake() {
  LakeMapRecord lake = LakeMapRecord::NewLake();
  lake.lakeName.SetText("Test Pond");
  // The cell at row 10, column 10 is made land so that a fish there counts as on land although it
  // lies inside the water.
  lake.CellAt(10, 10) = kLandCell;
  return lake;
}

TEST(CountFish, BySpeciesOnTheMapWithFishOnLandOffTheMapAndOfUnknownSpecies) {
  FishPopulation fish;
  // The nine fish, traced. Species 2 has four fish, but the one at cell 1201 is off the map, which
  // leaves 3; the fish on the inner land cell still counts. Species 14 has 2, one of them on the
  // land ring at cell 1. Species 0 and 17 are the 2 of unknown species. Cells 1201 and 0xFFFF are
  // the 2 off the map and count in no species, not even as unknown for the 99. The total counts
  // all 9.
  const std::vector<FishRecord> filled = {
      {CellIndex(5, 5), 0x10, 5, 2},    {CellIndex(5, 5), 0x10, 5, 2},   {CellIndex(6, 6), 0x10, 5, 14},
      {CellIndex(10, 10), 0x10, 5, 2},  // on the inner land cell
      {1, 0x10, 5, 14},                 // on the land ring
      {CellIndex(7, 7), 0x10, 5, 0},    {CellIndex(7, 7), 0x10, 5, 17},  // unknown species
      {1201, 0x10, 5, 2},               {0xFFFF, 0x10, 5, 99},           // off the map
  };
  // Slots left empty between them count for nothing.
  for (std::size_t n = 0; n < filled.size(); ++n) fish.slots[n * 3] = filled[n];

  const FishCounts counts = CountFish(TestLake(), fish);
  FishCounts expected;
  expected.bySpecies[2] = 3;
  expected.bySpecies[14] = 2;
  expected.unknownSpecies = 2;
  expected.onLand = 2;
  expected.offMap = 2;
  expected.total = 9;
  EXPECT_EQ(counts, expected);

  // The summary names species in species order, then the unknown, land and off-map counts; "type
  // 1" is what NewLake sets.
  const LakePicture picture{TestLake(), "FISHDAT.TST", fish};
  EXPECT_EQ(SummaryLine("pond.png", picture),
            "pond.png: Test Pond, type 1, 9 fish: 3 Walleye, 2 Bluegill, 2 of unknown species, 2 on land, 2 off the map");
  const auto facts = PictureFacts(picture);
  for (const auto& fact : {std::pair<std::string, std::string>{"Fish", "9"},
                           {"Fish Walleye", "3"},
                           {"Fish Bluegill", "2"},
                           {"Fish of unknown species", "2"},
                           {"Fish on land", "2"},
                           {"Fish off the map", "2"},
                           {"Fish file", "FISHDAT.TST"}}) {
    EXPECT_NE(std::find(facts.begin(), facts.end(), fact), facts.end()) << fact.first;
  }
}

TEST(CountFish, ALakeWithoutAFishFileSaysSo) {
  // Without a fish population, the summary names the fish file that was looked for. The facts hold
  // "none" for the file and no "Fish" count at all.
  const LakePicture picture{TestLake(), "FISHDAT.TST", std::nullopt};
  EXPECT_EQ(SummaryLine("pond.png", picture), "pond.png: Test Pond, type 1, no fish file (FISHDAT.TST)");
  const auto facts = PictureFacts(picture);
  EXPECT_NE(std::find(facts.begin(), facts.end(), std::pair<std::string, std::string>{"Fish file", "none"}),
            facts.end());
  EXPECT_TRUE(std::none_of(facts.begin(), facts.end(), [](const auto& fact) { return fact.first == "Fish"; }));
}

TEST(LayOutFish, MarksFillTheSmallestGridInSpeciesOrderAndNeverOverlapOrLeaveTheCell) {
  // For 1 to 40 fish the grid side is 1, then 2 up to 4 fish, 3 up to 9, and 4 beyond. So 5 fish
  // take 5 of 9 places, and 20 fish are cut to 16 marks. Species cycle 16, 15, 14, 13, 12, given
  // in falling order so the layout must sort them.
  for (int count = 1; count <= 40; ++count) {
    std::vector<int> species;
    for (int n = 0; n < count; ++n) species.push_back(16 - n % 5);
    const std::vector<FishMark> marks = LayOutFish(species);
    const std::size_t side = count == 1 ? 1 : count <= 4 ? 2 : count <= 9 ? 3 : 4;
    EXPECT_EQ(marks.size(), std::min<std::size_t>(static_cast<std::size_t>(count), side * side)) << count;
    for (std::size_t a = 0; a < marks.size(); ++a) {
      // Marks are in cell units. Each disk must lie inside the unit square and be farther from
      // every earlier mark than the sum of their radii.
      EXPECT_GE(marks[a].x - marks[a].radius, 0.0);
      EXPECT_LE(marks[a].x + marks[a].radius, 1.0);
      EXPECT_GE(marks[a].y - marks[a].radius, 0.0);
      EXPECT_LE(marks[a].y + marks[a].radius, 1.0);
      for (std::size_t b = 0; b < a; ++b) {
        EXPECT_GT(std::hypot(marks[a].x - marks[b].x, marks[a].y - marks[b].y), marks[a].radius + marks[b].radius);
      }
    }
    // Past kMostMarksInACell the last mark is the more-fish mark, and it is left out of the order
    // check.
    const bool more = count > kMostMarksInACell;
    EXPECT_EQ(marks.back().species == kMoreFishMark, more) << count;
    const auto shown = marks.end() - (more ? 1 : 0);
    EXPECT_TRUE(std::is_sorted(marks.begin(), shown, [](const FishMark& a, const FishMark& b) { return a.species < b.species; }))
        << count;
  }
}

TEST(LayOutFish, ALoneFishIsCentredAndUnknownSpeciesComeLast) {
  const std::vector<FishMark> one = LayOutFish(std::vector<int>{7});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_DOUBLE_EQ(one[0].x, 0.5);
  EXPECT_DOUBLE_EQ(one[0].y, 0.5);
  const std::vector<FishMark> mixed = LayOutFish(std::vector<int>{0, 3, 200, 1});
  std::vector<int> order;
  for (const FishMark& mark : mixed) order.push_back(mark.species);
  // Known species come first in rising order, and the unknown ones, 0 and 200, come after them.
  EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 200}));
}

TEST(LakeDescription, UnknownTypeAndBoatStartOffTheMapAreNamed) {
  LakeMapRecord lake = TestLake();
  lake.lakeType = 3;
  lake.boatStart = CellIndex(16, 6);
  // A known type gets its own text; type 14 has none and is marked unknown.
  EXPECT_EQ(LakeTypeText(lake), "Type 3: W\u00B7SB\u00B7LB\u00B7P");
  // Row 16, column 6 is inside the map, while 4000 is past the last cell and is shown as a raw
  // cell number.
  EXPECT_EQ(BoatStartText(lake), "row 16, column 6");
  lake.lakeType = 14;
  lake.boatStart = 4000;
  EXPECT_EQ(LakeTypeText(lake), "Type 14 (unknown)");
  EXPECT_EQ(BoatStartText(lake), "off the map (cell 4000)");
  // An escape byte in the name must not reach the text, so a lake name cannot carry terminal
  // control codes.
  lake.lakeName.SetText("Bad\x1b[2J");
  EXPECT_EQ(LakeNameText(lake).find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace mirelund
