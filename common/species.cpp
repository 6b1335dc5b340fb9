/*
 * Holds the species and lake-type tables, numbered from 1 with an empty slot 0 in each, and the
 * lookups that give empty text for a number outside a table instead of reading past it.
 */
#include "common/species.h"

namespace mirelund {

const std::array<std::string_view, kSpeciesCount + 1> SpeciesNames = {
    "",
    "Largemouth Bass",
    "Walleye",
    "Smallmouth Bass",
    "Northern Pike",
    "Channel Catfish",
    "Striped Bass",
    "Muskellunge",
    "King Salmon",
    "Coho Salmon",
    "Browm Trout",
    "Lake Trout",
    "Rainbow Trout",
    "White Bass",
    "Bluegill",
    "Crappie",
    "Yellow Perch",
};

// Copies the editor's names and corrects only entry 10, so the two tables differ in that one
// spelling.
const std::array<std::string_view, kSpeciesCount + 1> kBulletinSpeciesNames = [] {
  auto names = SpeciesNames;
  names[10] = "Brown Trout";
  return names;
}();

// "\xFA" is the centred dot of code page 437.
const std::array<std::string_view, kLakeTypeCount + 1> LakeTypeLabels = {
    "",
    "LB\xFA" "CF",
    "LB\xFASB\xFAW\xFA" "CF",
    "W\xFASB\xFALB\xFAP",
    "SB\xFAW\xFAP",
    "W\xFASB\xFAP\xFAM",
    "LB\xFA" "CF\xFAS",
    "LB\xFASB\xFART\xFAW",
    "KS\xFA" "CS\xFALT\xFA" "BT",
    "KS\xFA" "CS\xFA" "BT\xFART\xFAP",
    "LB\xFAS\xFAW\xFASB\xFAP",
    "WL\xFART\xFASB",
};

// Row 0 is all zeros because no lake type 0 exists; in every other row, zeros after the last
// species pad it to ten.
const std::array<std::array<std::uint8_t, 10>, kLakeTypeCount + 1> kLakeTypeSpecies = {{
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 5, 14, 15, 0, 0, 0, 0, 0, 0},
    {1, 3, 2, 5, 13, 14, 15, 16, 0, 0},
    {2, 3, 1, 4, 13, 14, 15, 16, 0, 0},
    {3, 2, 4, 14, 15, 16, 0, 0, 0, 0},
    {2, 3, 4, 7, 14, 15, 16, 0, 0, 0},
    {1, 5, 6, 13, 14, 15, 0, 0, 0, 0},
    {1, 3, 10, 2, 13, 14, 15, 16, 0, 0},
    {8, 9, 10, 11, 0, 0, 0, 0, 0, 0},
    {8, 9, 10, 12, 4, 0, 0, 0, 0, 0},
    {1, 6, 2, 3, 4, 13, 14, 15, 16, 0},
    {2, 12, 3, 13, 14, 15, 16, 0, 0, 0},
}};

std::string_view SpeciesName(int species) {
  // A negative number or one above 16 gives empty text, and 0 gives the empty slot 0.
  return species >= 0 && species <= kSpeciesCount ? SpeciesNames[species] : std::string_view{};
}

// Unlike LakeTypeLabel, this does not accept 0.
bool IsLakeType(int lakeType) { return lakeType >= 1 && lakeType <= kLakeTypeCount; }

std::string_view LakeTypeLabel(int lakeType) {
  return lakeType >= 0 && lakeType <= kLakeTypeCount ? LakeTypeLabels[lakeType] : std::string_view{};
}

}  // namespace mirelund
