// The 16 fish species and the 11 lake types that say which species live in a lake.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace mirelund {

constexpr int kSpeciesCount = 16;

// Species numbers by name, for the rules that single some out.
namespace species {
constexpr int kLargemouthBass = 1, kWalleye = 2, kSmallmouthBass = 3, kNorthernPike = 4, kChannelCatfish = 5,
              kStripedBass = 6, kMuskellunge = 7, kKingSalmon = 8, kCohoSalmon = 9, kBrownTrout = 10,
              kLakeTrout = 11, kRainbowTrout = 12, kWhiteBass = 13, kBluegill = 14, kCrappie = 15,
              kYellowPerch = 16;
}  // namespace species
constexpr int kLakeTypeCount = 11;

// Species names as the lake editor shows them (species 10 is spelled "Browm Trout" there).
extern const std::array<std::string_view, kSpeciesCount + 1> SpeciesNames;
// Species names as the bulletins print them (species 10 is "Brown Trout").
extern const std::array<std::string_view, kSpeciesCount + 1> kBulletinSpeciesNames;
// Short labels of the lake types, species abbreviations joined by code page 437 byte 250.
extern const std::array<std::string_view, kLakeTypeCount + 1> LakeTypeLabels;
// For each lake type ten species numbers; 0 fills the positions after the last species.
extern const std::array<std::array<std::uint8_t, 10>, kLakeTypeCount + 1> kLakeTypeSpecies;

// The name of a species number; 0 and numbers beyond 16 give the empty text.
std::string_view SpeciesName(int species);
std::string_view LakeTypeLabel(int lakeType);
bool IsLakeType(int lakeType);

}  // namespace mirelund
