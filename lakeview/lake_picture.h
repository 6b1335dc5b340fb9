// What lakeview draws, decided apart from how it is drawn: the colour of a cell, its cover,
// where the marks of the fish in a cell go and in which colour, and the counts of the
// legend. The PNG (png_picture.h) and the ANSI picture (ansi_picture.h) both draw from this.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/fish.h"
#include "common/lake_map.h"
#include "common/species.h"

namespace mirelund {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// A lake as it is drawn: its map and, when the lake has one, its fish file.
struct LakePicture {
  LakeMapRecord lake;
  std::string fishFileName;            // FISHDAT.<tag>, as the directory spells it
  std::optional<FishPopulation> fish;  // nothing: the lake has no fish file
};

// --- Cells ---

// What a cell is drawn as: land, water of one of the eight depths, or water of a depth code
// the editor never writes.
enum class Ground { Land, Water, UnknownDepth };
Ground GroundOf(std::uint16_t cell);

// The colour a cell is filled with: eight shades of blue from the light 5 feet to the dark
// 40 feet, green-brown land, and a pale violet for a depth code the editor never writes.
Rgb CellColour(std::uint16_t cell);
Rgb WaterShade(unsigned depthCode);  // depth codes 0..7
inline constexpr Rgb kLandColour{122, 148, 86};
inline constexpr Rgb kUnknownColour{200, 160, 210};
inline constexpr Rgb kBoatColour{255, 106, 0};

// The cover drawn over a water cell: its surface cover, or, under open water, its bottom.
enum class Cover {
  None,
  LilyPads,
  WeedBed,
  StandingTimber,
  BoatDock,
  BrushPile,
  LilyPadStems,
  SubmergedWeeds,
  SubmergedTimber,
  WoodenPilings,
  SubmergedBrush,
  RockyBottom,
  LargeBoulders,
  Unknown,  // a surface or bottom code the editor never writes
};
Cover CoverOf(std::uint16_t cell);
// The legend's words for a cover ("Lily pads", "Rocky bottom", ...).
std::string_view CoverName(Cover cover);

// --- Fish ---

// A fish's mark colour: one of sixteen, one for each species; grey for a species number
// outside 1..16.
Rgb SpeciesColour(int species);
inline constexpr Rgb kUnknownSpeciesColour{150, 150, 150};
bool IsSpecies(int species);

// The counts of the legend. Every fish of the file is counted once in `total`; of those, the
// ones on a cell of the map are counted by species (or as of unknown species), and those on
// land are counted again in `onLand`; a fish whose cell is beyond the map is not drawn and
// counted in `offMap` alone.
struct FishCounts {
  std::array<int, kSpeciesCount + 1> bySpecies{};  // index 0 unused
  int unknownSpecies = 0;
  int onLand = 0;
  int offMap = 0;
  int total = 0;
  bool operator==(const FishCounts&) const = default;
};
FishCounts CountFish(const LakeMapRecord& lake, const FishPopulation& fish);

// The species of the fish on each cell, in slot order: cells[k - 1] for cell index k.
std::array<std::vector<int>, kCellCount> FishByCell(const FishPopulation& fish);

// A fish mark inside a cell: its centre and radius in cell widths from the cell's top left,
// and the species it stands for (kMoreFishMark: this cell holds more fish than marks).
struct FishMark {
  double x = 0;
  double y = 0;
  double radius = 0;
  int species = 0;
};
constexpr int kMoreFishMark = -1;
constexpr int kMostMarksInACell = 16;

// The marks of the fish on one cell: one mark per fish in a square grid just big enough
// (1, 2 x 2, 3 x 3 or 4 x 4), so a lone fish gets a big mark and a crowded cell small ones;
// grouped by species in species order, row by row. A cell of more than 16 fish shows 15
// marks and, in the last place, the mark that says there are more.
std::vector<FishMark> LayOutFish(std::span<const int> speciesInCell);

// --- The lake's description ---

// The lake's name as UTF-8 (code page 437 glyphs, so no control code gets through).
std::string LakeNameText(const LakeMapRecord& lake);
// "Type 3: W·SB·LB·P" as UTF-8; "Type 14 (unknown)" for a type outside 1..11.
std::string LakeTypeText(const LakeMapRecord& lake);
// "row 2, column 2"; "off the map (cell 4000)" for a boat start outside 1..1200.
std::string BoatStartText(const LakeMapRecord& lake);

// The short summary printed for each picture written:
// "abc.png: Clearwater Lake, type 3, 1500 fish: 525 Largemouth Bass, 525 Walleye, ...".
// Code page 437 bytes like the names it holds; it becomes UTF-8 where it is written.
std::string SummaryLine(std::string_view pictureName, const LakePicture& picture);

// The facts of the legend as text entries of the PNG (keyword, text), so they can be read
// back without looking at the picture.
std::vector<std::pair<std::string, std::string>> PictureFacts(const LakePicture& picture);

}  // namespace mirelund
