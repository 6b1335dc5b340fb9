#include "lakeview/ansi_picture.h"

#include <gtest/gtest.h>


#include "common/pc_colours.h"
#include "tests/support/ansi_text.h"

namespace mirelund {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(text.substr(at, end - at));
  }
  lines.push_back(text.substr(at));
  return lines;
}

LakePicture TestPicture() {
  LakePicture picture;
  picture.lake = LakeMapRecord::NewLake();
  picture.lake.lakeName.SetText("Glyph Pond");
  picture.lake.CellAt(5, 5) = MakeCell(2, 2, 2, 10);    // weed bed
  picture.lake.CellAt(5, 6) = MakeCell(2, 6, 0, 10);    // rocky bottom under open water
  picture.lake.CellAt(5, 7) = MakeCell(9, 0, 0, 10);    // a depth the editor never writes
  picture.lake.boatStart = static_cast<std::uint16_t>(CellIndex(6, 6));
  picture.fishFileName = "FISHDAT.GLY";
  picture.fish = FishPopulation{};
  for (int n = 0; n < 3; ++n) picture.fish->slots[static_cast<std::size_t>(n)] = {CellIndex(8, 8), 0x21, 10, 14};
  for (int n = 3; n < 15; ++n) picture.fish->slots[static_cast<std::size_t>(n)] = {CellIndex(9, 9), 0x21, 10, 2};
  return picture;
}

TEST(AnsiPicture, TwoMapsOfOneCharacterACellInLinesOfAtMost79ColumnsAndTheColoursResetAtTheEnd) {
  const std::string ansi = AnsiPicture(TestPicture());
  const auto lines = Lines(ansi);
  ASSERT_EQ(lines.size(), 2u + kMapRows + 1u + kMapRows + 1u);  // title, blank, maps, the end
  EXPECT_EQ(lines.back(), "\x1b[0m");
  for (const std::string& line : lines) EXPECT_LE(WithoutColours(line).size(), static_cast<std::size_t>(kAnsiWidestLine)) << WithoutColours(line);
  EXPECT_EQ(ansi.find('\n'), ansi.find("\r\n") + 1) << "every line ends in CR LF";

  const auto cover = [&](int row, int column) { return static_cast<unsigned char>(WithoutColours(lines[1 + row])[column - 1]); };
  const auto fish = [&](int row, int column) {
    return static_cast<unsigned char>(WithoutColours(lines[2 + kMapRows + row])[column - 1]);
  };
  EXPECT_EQ(cover(1, 1), 219);        // land
  EXPECT_EQ(cover(5, 5), 176);        // weed bed
  EXPECT_EQ(cover(5, 6), 249);        // rocky bottom
  EXPECT_EQ(cover(5, 7), '?');        // unknown depth code
  EXPECT_EQ(cover(6, 6), 236);        // the boat start
  EXPECT_EQ(fish(1, 1), 177);         // land in the depth view
  EXPECT_EQ(fish(8, 8), '3');         // three bluegill
  EXPECT_EQ(fish(9, 9), '+');         // twelve walleye
  EXPECT_EQ(fish(10, 10), 250);       // water without fish
  EXPECT_NE(WithoutColours(lines[0]).find("Glyph Pond"), std::string::npos);
}

// The colour sequence of a console colour on black.
std::string Sgr(int colour) {
  return "\x1b[0;" + std::string(colour >= 8 ? "1;" : "") + "3" + std::to_string(AnsiColourNumber(colour)) + ";40m";
}

TEST(AnsiPicture, ACellsCountTakesTheColourOfItsMostNumerousSpecies) {
  LakePicture picture = TestPicture();
  picture.fish->slots[20] = {CellIndex(9, 9), 0x21, 10, 14};  // one bluegill among the walleye
  const FishCounts counts = CountFish(picture.lake, *picture.fish);
  const int walleye = AnsiSpeciesColour(counts, 2);
  const int bluegill = AnsiSpeciesColour(counts, 14);
  EXPECT_NE(walleye, bluegill);
  const auto lines = Lines(AnsiPicture(picture));
  EXPECT_NE(lines[2 + kMapRows + 8].find(Sgr(bluegill) + "3"), std::string::npos);
  EXPECT_NE(lines[2 + kMapRows + 9].find(Sgr(walleye) + "+"), std::string::npos);
}

TEST(AnsiPicture, AHostileMapStaysWithinItsColumnsAndSendsNoCodeATerminalActsOn) {
  LakePicture picture = TestPicture();
  for (std::uint16_t& cell : picture.lake.cells) cell = static_cast<std::uint16_t>(cell * 40503u + 7u);
  picture.lake.lakeName.SetText("\x1b[2J\x07\x0c\x1b]0;owned\x07 long long long name");
  picture.lake.lakeType = 200;
  picture.lake.boatStart = 65535;
  picture.fishFileName = "FISHDAT.\x1b[5m";
  for (std::size_t slot = 0; slot < picture.fish->slots.size(); ++slot) {
    picture.fish->slots[slot] = {static_cast<std::uint16_t>(slot * 37), 0, 0, static_cast<std::uint8_t>(slot)};
  }
  const std::string ansi = AnsiPicture(picture);
  for (const std::string& line : Lines(ansi)) {
    const std::string shown = WithoutColours(line);
    EXPECT_LE(shown.size(), static_cast<std::size_t>(kAnsiWidestLine));
    // The editor's glyphs include bytes below 32 (24 the timber's arrow, 15 the brush), which
    // a code page 437 terminal shows as glyphs; the codes it acts on never appear.
    EXPECT_EQ(shown.find_first_of(std::string("\x00\x07\x08\x09\x0a\x0c\x0d\x1a\x1b", 9)), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace mirelund
