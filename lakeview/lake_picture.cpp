/*
 * Turns map cells and fish slots into the decisions both pictures draw from. GroundOf classifies a
 * cell first, and CellColour and CoverOf build on it. CountFish and FishByCell each walk the fish
 * slots once, skipping empty ones, and LayOutFish places one cell's species on a grid. The text
 * helpers format the name, type, boat start and counts: SummaryLine keeps code page 437 bytes,
 * while LakeNameText and LakeTypeText give UTF-8. Nothing is shared between calls; each result
 * comes from the arguments and constant tables.
 */
#include "lakeview/lake_picture.h"

#include <algorithm>

#include "common/cp437.h"

namespace mirelund {

namespace {

// Light to dark: a chart's shallows to its deep water.
constexpr std::array<Rgb, 8> kWaterShades = {{
    {191, 230, 247},
    {156, 211, 240},
    {120, 189, 230},
    {85, 163, 217},
    {58, 135, 199},
    {39, 107, 176},
    {26, 79, 148},
    {16, 53, 118},
}};

// Bright, well apart from one another and from the blues of the water.
constexpr std::array<Rgb, kSpeciesCount + 1> kSpeciesColours = {{
    {150, 150, 150},  // unused
    {245, 208, 0},    // Largemouth Bass
    {255, 127, 14},   // Walleye
    {214, 39, 40},    // Smallmouth Bass
    {120, 235, 60},   // Northern Pike
    {140, 86, 75},    // Channel Catfish
    {227, 119, 194},  // Striped Bass
    {188, 189, 34},   // Muskellunge
    {255, 152, 150},  // King Salmon
    {197, 176, 213},  // Coho Salmon
    {148, 103, 189},  // Brown Trout
    {23, 190, 207},   // Lake Trout
    {255, 0, 255},    // Rainbow Trout
    {255, 255, 255},  // White Bass
    {152, 223, 138},  // Bluegill
    {247, 182, 210},  // Crappie
    {219, 219, 141},  // Yellow Perch
}};

// Indexed by the surface code 0 to 5, where 0 means no surface cover and the bottom is used. The
// bottom table is indexed by the bottom code 0 to 7.
constexpr std::array<Cover, 6> kSurfaceCovers = {Cover::None,           Cover::LilyPads, Cover::WeedBed,
                                                 Cover::StandingTimber, Cover::BoatDock, Cover::BrushPile};
constexpr std::array<Cover, 8> kBottomCovers = {Cover::None,           Cover::LilyPadStems,   Cover::SubmergedWeeds,
                                                Cover::SubmergedTimber, Cover::WoodenPilings, Cover::SubmergedBrush,
                                                Cover::RockyBottom,     Cover::LargeBoulders};

// The grid side that holds `count` marks, at most 4.
int GridSide(std::size_t count) {
  // The smallest side whose square holds count, capped at 4: 0 or 1 gives 1, 2 to 4 give 2, 5 to 9
  // give 3, and 10 or more give 4.
  int side = 1;
  while (side < 4 && static_cast<std::size_t>(side * side) < count) ++side;
  return side;
}

}  // namespace

Ground GroundOf(std::uint16_t cell) {
  const unsigned depth = DepthCode(cell);
  // A cell is land when it equals kLandCell as a whole or has the land depth code. Depth codes 0
  // to 7 are water, and any other code is an unknown depth.
  if (cell == kLandCell || depth == kLandCode) return Ground::Land;
  return depth < kWaterShades.size() ? Ground::Water : Ground::UnknownDepth;
}

// Depth codes above 7 take the darkest shade.
Rgb WaterShade(unsigned depthCode) { return kWaterShades[std::min<std::size_t>(depthCode, kWaterShades.size() - 1)]; }

Rgb CellColour(std::uint16_t cell) {
  switch (GroundOf(cell)) {
    case Ground::Land:
      return kLandColour;
    case Ground::Water:
      return WaterShade(DepthCode(cell));
    case Ground::UnknownDepth:
      break;
  }
  return kUnknownColour;
}

// Land has no cover. A surface code above 5 makes the cover unknown even when the bottom code is
// valid. Cells of unknown depth still get a cover.
Cover CoverOf(std::uint16_t cell) {
  if (GroundOf(cell) == Ground::Land) return Cover::None;
  const unsigned surface = SurfaceCode(cell);
  if (surface >= kSurfaceCovers.size()) return Cover::Unknown;
  if (surface != 0) return kSurfaceCovers[surface];
  const unsigned bottom = BottomCode(cell);
  return bottom < kBottomCovers.size() ? kBottomCovers[bottom] : Cover::Unknown;
}

std::string_view CoverName(Cover cover) {
  switch (cover) {
    case Cover::None: return "Open water";
    case Cover::LilyPads: return "Lily pads";
    case Cover::WeedBed: return "Weed bed";
    case Cover::StandingTimber: return "Standing timber";
    case Cover::BoatDock: return "Boat dock";
    case Cover::BrushPile: return "Brush pile";
    case Cover::LilyPadStems: return "Lily pad stems";
    case Cover::SubmergedWeeds: return "Submerged weeds";
    case Cover::SubmergedTimber: return "Submerged timber";
    case Cover::WoodenPilings: return "Wooden pilings";
    case Cover::SubmergedBrush: return "Submerged brush";
    case Cover::RockyBottom: return "Rocky bottom";
    case Cover::LargeBoulders: return "Large boulders";
    case Cover::Unknown: break;
  }
  return "Unknown code";
}

bool IsSpecies(int species) { return species >= 1 && species <= kSpeciesCount; }

Rgb SpeciesColour(int species) {
  return IsSpecies(species) ? kSpeciesColours[static_cast<std::size_t>(species)] : kUnknownSpeciesColour;
}

// An off-map fish counts in total and offMap only. Every other fish counts once by species or as
// unknown, and again in onLand when on land. So total equals the bySpecies sum plus unknownSpecies
// plus offMap.
FishCounts CountFish(const LakeMapRecord& lake, const FishPopulation& fish) {
  FishCounts counts;
  for (const FishRecord& one : fish.slots) {
    if (one.IsEmpty()) continue;
    ++counts.total;
    if (!IsCellIndex(one.cell)) {
      ++counts.offMap;
      continue;
    }
    if (IsSpecies(one.species)) {
      ++counts.bySpecies[one.species];
    } else {
      ++counts.unknownSpecies;
    }
    if (GroundOf(lake.Cell(one.cell)) == Ground::Land) ++counts.onLand;
  }
  return counts;
}

// Off-map fish are dropped, and species keep slot order within a cell.
std::array<std::vector<int>, kCellCount> FishByCell(const FishPopulation& fish) {
  std::array<std::vector<int>, kCellCount> cells;
  for (const FishRecord& one : fish.slots) {
    if (!one.IsEmpty() && IsCellIndex(one.cell)) cells[one.cell - 1u].push_back(one.species);
  }
  return cells;
}

// The stable sort keeps slot order among equal species. For example, 20 fish give side 4 and 16
// places, so 15 marks are kept and the more-fish mark is added last. An empty cell gives no marks.
std::vector<FishMark> LayOutFish(std::span<const int> speciesInCell) {
  std::vector<int> order(speciesInCell.begin(), speciesInCell.end());
  // Species in order, the unknown ones after them.
  std::stable_sort(order.begin(), order.end(), [](int a, int b) {
    const int keyA = IsSpecies(a) ? a : kSpeciesCount + 1;
    const int keyB = IsSpecies(b) ? b : kSpeciesCount + 1;
    return keyA < keyB;
  });
  const int side = GridSide(order.size());
  const std::size_t places = static_cast<std::size_t>(side * side);
  if (order.size() > places) {
    order.resize(places - 1);
    order.push_back(kMoreFishMark);
  }
  // A lone fish's mark is not so big that it hides the cover under it.
  const double radius = std::min(0.22, 0.38 / side);
  std::vector<FishMark> marks;
  for (std::size_t place = 0; place < order.size(); ++place) {
    const double column = static_cast<double>(place % static_cast<std::size_t>(side));
    const double row = static_cast<double>(place / static_cast<std::size_t>(side));
    marks.push_back({(column + 0.5) / side, (row + 0.5) / side, radius, order[place]});
  }
  return marks;
}

std::string LakeNameText(const LakeMapRecord& lake) { return Cp437ToUtf8(lake.lakeName.Text()); }

std::string LakeTypeText(const LakeMapRecord& lake) {
  const std::string number = "Type " + std::to_string(lake.lakeType);
  if (!IsLakeType(lake.lakeType)) return number + " (unknown)";
  return number + ": " + Cp437ToUtf8(LakeTypeLabel(lake.lakeType));
}

std::string BoatStartText(const LakeMapRecord& lake) {
  const int start = lake.boatStart;
  // A start outside the map is still reported, with its raw number.
  if (!IsCellIndex(start)) return "off the map (cell " + std::to_string(start) + ")";
  return "row " + std::to_string(RowOfCell(start)) + ", column " + std::to_string(ColumnOfCell(start));
}

// The first nonzero count follows ": " and later ones follow ", ". Fish 12 of species 2 and 3 of
// species 14 give "15 fish: 12 …, 3 …" in species order. With no fish the line ends at "0 fish".
std::string SummaryLine(std::string_view pictureName, const LakePicture& picture) {
  std::string line = std::string(pictureName) + ": " + picture.lake.lakeName.Text() + ", type " +
                     std::to_string(picture.lake.lakeType);
  if (!picture.fish) return line + ", no fish file (" + picture.fishFileName + ")";
  const FishCounts counts = CountFish(picture.lake, *picture.fish);
  line += ", " + std::to_string(counts.total) + " fish";
  std::string separator = ": ";
  const auto add = [&](int count, std::string_view what) {
    if (count == 0) return;
    line += separator + std::to_string(count) + " " + std::string(what);
    separator = ", ";
  };
  for (int species = 1; species <= kSpeciesCount; ++species) {
    add(counts.bySpecies[species], kBulletinSpeciesNames[static_cast<std::size_t>(species)]);
  }
  add(counts.unknownSpecies, "of unknown species");
  add(counts.onLand, "on land");
  add(counts.offMap, "off the map");
  return line;
}

// Without a fish file the list stops at "Fish file" set to none. With one, species entries appear
// only when nonzero, but the unknown, on-land and off-map entries always appear, even at 0. The
// boat start is given as its raw cell number.
std::vector<std::pair<std::string, std::string>> PictureFacts(const LakePicture& picture) {
  std::vector<std::pair<std::string, std::string>> facts = {
      {"Title", "Mirelund lake: " + LakeNameText(picture.lake)},
      {"Lake name", LakeNameText(picture.lake)},
      {"Lake type", std::to_string(picture.lake.lakeType)},
      {"Boat start", std::to_string(picture.lake.boatStart)},
      {"Fish file", picture.fish ? picture.fishFileName : "none"},
  };
  if (!picture.fish) return facts;
  const FishCounts counts = CountFish(picture.lake, *picture.fish);
  facts.emplace_back("Fish", std::to_string(counts.total));
  for (int species = 1; species <= kSpeciesCount; ++species) {
    if (counts.bySpecies[species] == 0) continue;
    facts.emplace_back("Fish " + std::string(kBulletinSpeciesNames[static_cast<std::size_t>(species)]),
                       std::to_string(counts.bySpecies[species]));
  }
  facts.emplace_back("Fish of unknown species", std::to_string(counts.unknownSpecies));
  facts.emplace_back("Fish on land", std::to_string(counts.onLand));
  facts.emplace_back("Fish off the map", std::to_string(counts.offMap));
  return facts;
}

}  // namespace mirelund
