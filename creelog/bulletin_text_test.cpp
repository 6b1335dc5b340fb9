/*
 * Checks the row builders against exact expected strings: weight text, tournament rows, trophy
 * rows and species titles. Tournament and Trophy build entries through SetText, while Overlong
 * writes a length byte larger than the field can hold, so the cap on how much of a field is read
 * gets tested. Each table-driven case streams its description or weight, so a failure names the
 * case that broke.
 */
#include "creelog/bulletin_text.h"

#include <gtest/gtest.h>

namespace mirelund {
namespace {

TournamentEntry Tournament(std::string_view name, std::uint16_t score, std::uint16_t weight) {
  TournamentEntry entry;
  entry.Name.SetText(name);
  entry.Score = score;
  entry.Weight = weight;
  return entry;
}

// The cases below expect an entry with an empty name to show "record open" even when its weight
// and lake are set.
RecordFishEntry Trophy(std::string_view name, std::uint16_t weight, std::string_view lake) {
  RecordFishEntry entry;
  entry.Name.SetText(name);
  entry.Weight = weight;
  entry.Lake.SetText(lake);
  return entry;
}

// A text field whose length byte claims more than the field holds.
template <std::size_t N>
void Overlong(PascalText<N>& text, char fill, std::uint8_t lengthByte) {
  // The fill also covers the length slot, so the length byte is written last and every text byte
  // reads as fill.
  text.raw.fill(static_cast<std::uint8_t>(fill));
  text.raw[0] = lengthByte;
}

// k25 fills a field exactly; k24 gets 12 - 24/2 = 0 leading spaces and so leaves one trailing
// space.
const std::string k25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";
const std::string k24 = "ABCDEFGHIJKLMNOPQRSTUVWX";

// Weights count ounces: 355 is 22 × 16 + 3, and 0xFFFF is 4095 pounds 15 ounces, whose pounds are
// cut to "409".
TEST(WeightText, PoundsAndOuncesInFixedColumns) {
  const struct {
    std::uint16_t weight;
    const char* text;
  } cases[] = {
      {0, "  0 lbs  0 ozs"},
      {355, " 22 lbs  3 ozs"},        // 0x0163
      {100, "  6 lbs  4 ozs"},
      {999 * 16 + 15, "999 lbs 15 ozs"},
      {1000 * 16, "100 lbs  0 ozs"},  // four digits of pounds: the first three are shown
      {0xFFFF, "409 lbs 15 ozs"},     // 4095 pounds
  };
  for (const auto& c : cases) EXPECT_EQ(WeightText(c.weight), c.text) << c.weight;
}

TEST(TournamentRow, NameScoreAndWeightFields) {
  TournamentEntry overlong = Tournament("", 5, 0);
  // With a length byte of 200, the row still expects only 25 'N's.
  Overlong(overlong.Name, 'N', 200);
  const struct {
    const char* what;
    std::size_t place;
    TournamentEntry entry;
    std::string row;
  } cases[] = {
      {"ten-character name, 67 characters in all", 1, Tournament("Ten Chars!", 125, 355),
       "1st   Ten Chars!" + Spaces(15) + "  125   22 lbs  3 ozs"},
      {"25-character name fills its field", 2, Tournament(k25, 1, 16), "2nd   " + k25 + "    1    1 lbs  0 ozs"},
      {"empty name is 25 spaces, no record-open text", 3, Tournament("", 0, 0),
       "3rd   " + Spaces(25) + "    0    0 lbs  0 ozs"},
      {"score of four digits widens the row", 1, Tournament("X", 1234, 0),
       "1st   X" + Spaces(24) + "  1234    0 lbs  0 ozs"},
      {"largest score and weight", 2, Tournament("X", 65535, 0xFFFF),
       "2nd   X" + Spaces(24) + "  65535  409 lbs 15 ozs"},
      {"length byte beyond 25 reads 25 characters", 3, overlong, "3rd   " + std::string(25, 'N') + "    5    0 lbs  0 ozs"},
  };
  for (const auto& c : cases) EXPECT_EQ(TournamentRowText(c.place, c.entry), c.row) << c.what;
  // The plain bulletin puts 15 spaces before the row, so with a three-digit score the line is 67
  // characters long.
  EXPECT_EQ((Spaces(15) + TournamentRowText(1, cases[0].entry)).size(), 67u);
}

TEST(TrophyRow, AnglerAndLakeCentredByLeadingSpaces) {
  RecordFishEntry overlong = Trophy("", 0, "");
  // Both the 255 on the name and the 26 on the lake read as 25 characters, so neither is given
  // leading spaces.
  Overlong(overlong.Name, 'N', 255);
  Overlong(overlong.Lake, 'L', 26);
  const std::string weight0 = "  0 lbs  0 ozs";
  const struct {
    const char* what;
    RecordFishEntry entry;
    std::string row;
  } cases[] = {
      {"all-zero slot", Trophy("", 0, ""), Spaces(6) + "       record open" + Spaces(7) + " " + weight0 + Spaces(3) + Spaces(12)},
      {"open slot keeps its weight and lake", Trophy("", 355, "Old Pond"),
       Spaces(6) + "       record open" + Spaces(7) + "  22 lbs  3 ozs" + Spaces(3) + Spaces(8) + "Old Pond"},
      {"25 characters: no leading space", Trophy(k25, 0, k25), Spaces(6) + k25 + " " + weight0 + Spaces(3) + k25},
      {"24 characters: no leading, one trailing space", Trophy(k24, 0, k24),
       Spaces(6) + k24 + " " + " " + weight0 + Spaces(3) + k24},
      {"1 character: 12 spaces each side", Trophy("Z", 0, "L"),
       Spaces(6) + Spaces(12) + "Z" + Spaces(12) + " " + weight0 + Spaces(3) + Spaces(12) + "L"},
      {"even length: the extra space goes right", Trophy("Jo", 0, "Pond"),
       Spaces(6) + Spaces(11) + "Jo" + Spaces(12) + " " + weight0 + Spaces(3) + Spaces(10) + "Pond"},
      {"code page 437 bytes pass unchanged", Trophy("J\x81rgen", 0, "Lac"),
       Spaces(6) + Spaces(9) + "J\x81rgen" + Spaces(10) + " " + weight0 + Spaces(3) + Spaces(11) + "Lac"},
      {"length bytes beyond 25 read 25 characters", overlong,
       Spaces(6) + std::string(25, 'N') + " " + weight0 + Spaces(3) + std::string(25, 'L')},
  };
  for (const auto& c : cases) EXPECT_EQ(TrophyRow(c.entry), c.row) << c.what;
}

TEST(SpeciesTitleLine, CentredAroundColumnForty) {
  // 15 characters give 40 + 7 - 15 = 32 leading spaces; "Yellow Perch" gives 40 + 6 - 12 = 34.
  EXPECT_EQ(SpeciesTitleLine("Largemouth Bass"), Spaces(32) + "Largemouth Bass");
  EXPECT_EQ(SpeciesTitleLine("Walleye"), Spaces(36) + "Walleye");
  EXPECT_EQ(SpeciesTitleLine("Yellow Perch"), Spaces(34) + "Yellow Perch");
}

}  // namespace
}  // namespace mirelund
