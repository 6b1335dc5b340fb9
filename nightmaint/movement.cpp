#include "nightmaint/movement.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/species.h"
#include "common/weather.h"

namespace mirelund {

namespace {

struct Step {
  int rows;
  int columns;
};
// Directions 1..8 clockwise from the upper-left neighbour, rows growing downwards.
constexpr std::array<Step, 8> kNeighbourSteps = {{
    {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1},
}};

// Lily pad stems, weeds, timber, pilings, brush.
bool IsStructureBottom(unsigned bottom) { return bottom - 1 < 5; }
// Lily pad stems and weeds.
bool IsWeedBottom(unsigned bottom) { return bottom - 1 < 2; }
bool IsDeepSpecies(int fish) {
  return fish == species::kWalleye || fish == species::kChannelCatfish || fish == species::kLakeTrout;
}

enum class Rule { None, SeekCover, SeekCoverOrStructure, SeekStructure, SeekDeeper, SeekWeeds };

// The pass-one rule of a species under each weather, Sunny, Partly Cloudy and Cloudy.
// Lake Trout follow the salmon and Rainbow Trout, the group they were meant to be in.
Rule RuleFor(int fish, int weather) {
  const int column = weather >= weather::kSunny && weather <= weather::kCloudy ? weather - weather::kSunny : -1;
  if (column < 0) return Rule::None;
  switch (fish) {
    case species::kLargemouthBass:
    case species::kWalleye:
    case species::kSmallmouthBass:
      return std::array{Rule::SeekStructure, Rule::SeekCoverOrStructure, Rule::SeekCover}[column];
    case species::kNorthernPike:
    case species::kMuskellunge:
      return std::array{Rule::SeekWeeds, Rule::SeekWeeds, Rule::SeekCover}[column];
    case species::kChannelCatfish:
    case species::kBrownTrout:
      return std::array{Rule::SeekDeeper, Rule::SeekCover, Rule::SeekCover}[column];
    case species::kStripedBass:
    case species::kKingSalmon:
    case species::kCohoSalmon:
    case species::kLakeTrout:
    case species::kRainbowTrout:
      return std::array{Rule::SeekCover, Rule::SeekDeeper, Rule::SeekDeeper}[column];
    default:
      return Rule::None;
  }
}

// The eight neighbours of every cell index (0 for a step off the grid), worked out once:
// fish movement looks them up millions of times a run.
using NeighbourTable = std::array<std::array<std::uint16_t, 8>, kCellCount + 1>;
constexpr NeighbourTable MakeNeighbourTable() {
  NeighbourTable table{};
  for (int cellIndex = 1; cellIndex <= kCellCount; ++cellIndex) {
    for (std::size_t direction = 0; direction < kNeighbourSteps.size(); ++direction) {
      const int row = RowOfCell(cellIndex) + kNeighbourSteps[direction].rows;
      const int column = ColumnOfCell(cellIndex) + kNeighbourSteps[direction].columns;
      const bool onGrid = row >= 1 && row <= kMapRows && column >= 1 && column <= kMapColumns;
      table[static_cast<std::size_t>(cellIndex)][direction] = static_cast<std::uint16_t>(onGrid ? CellIndex(row, column) : 0);
    }
  }
  return table;
}
constexpr NeighbourTable kNeighbours = MakeNeighbourTable();

}  // namespace

int NeighbourOf(int cellIndex, int direction) {
  if (!IsCellIndex(cellIndex) || direction < 1 || direction > 16) return 0;
  return kNeighbours[static_cast<std::size_t>(cellIndex)][static_cast<std::size_t>((direction - 1) & 7)];
}

void FishMovement::MoveFish(LineConsole& console) {
  console.WriteStatus("    Moving Fish     ");
  MoveByRules();
  console.WriteStatus("    School Adjust   ");
  AdjustSchools();
  console.WriteStatus("    Depth Adjust    ");
  AdjustDepths();
}

void FishMovement::StepFish(MovingFish& mover, int neighbour) {
  mover.fish.cell = static_cast<std::uint16_t>(neighbour);
  mover.moved = true;
}

FishMovement::FishMovement(FishPopulation& population, const LakeMapRecord& lake, std::uint8_t weather, Random& random)
    : population_(population), lake_(lake), weather_(weather), random_(random) {
  cover_.fill(16);
  coverOrStructure_.fill(16);
  waterDepth_.fill(255);
  depth_.fill(kLandCode);
  structure_.fill(0);
  weeds_.fill(0);
  for (int index = 1; index <= kCellCount; ++index) {
    const std::uint16_t cell = lake.cells[static_cast<std::size_t>(index - 1)];
    const auto place = static_cast<std::size_t>(PlaceOf(index));
    const auto cover = static_cast<std::uint8_t>(CoverRating(cell));
    const auto depth = static_cast<std::uint8_t>(DepthCode(cell));
    const bool structure = IsStructureBottom(BottomCode(cell));
    cover_[place] = cover;
    coverOrStructure_[place] = structure ? 0 : cover;
    waterDepth_[place] = depth == kLandCode ? 255 : depth;
    depth_[place] = depth;
    structure_[place] = structure;
    weeds_[place] = IsWeedBottom(BottomCode(cell));
  }
  for (std::size_t species = 0; species < rules_.size(); ++species) {
    rules_[species] = static_cast<std::uint8_t>(RuleFor(static_cast<int>(species), weather));
  }
}

namespace {

// Sixteen places at a time (FishMovement::kLanes): a comparison gives 0xFF in every place
// where it holds.
using Lanes = std::uint8_t __attribute__((vector_size(16)));
constexpr int kLaneBytes = sizeof(Lanes);
Lanes LanesAt(const std::uint8_t* bytes) {
  Lanes lanes;
  std::memcpy(&lanes, bytes, sizeof lanes);
  return lanes;
}

// Sets steps[p], for every place p in [first, last) (a whole number of lanes), to `step`
// where pass(the own place's lanes, the neighbour's) holds and to 0 where it does not.
template <std::size_t N, typename Pass>
void MarkSteps(std::array<std::int8_t, N>& steps, int first, int last, int step, Pass pass) {
  Lanes value;
  std::memset(&value, static_cast<std::uint8_t>(step), sizeof value);
  for (int p = first; p < last; p += kLaneBytes) {
    const Lanes marked = pass(p, p + step) & value;
    std::memcpy(steps.data() + p, &marked, sizeof marked);
  }
}

}  // namespace

const FishMovement::PlaceSteps& FishMovement::Steps(ScanTest test) {
  static_assert(kLanes == kLaneBytes, "the lane-wise passes step by whole lanes");
  PlaceSteps& steps = steps_[test];
  if (stepsKnown_[test]) return steps;
  for (unsigned direction = 0; direction < 8; ++direction) {
    std::array<std::int8_t, kPlaceCount>& toward = steps[direction];
    const int step = kPlaceSteps[direction];
    const int first = kFirstLanePlace;
    const int last = kLastLanePlace;
    auto at = [](const PlaceBytes& bytes, int p) { return LanesAt(bytes.data() + p); };
    auto holds = [](auto comparison) { return reinterpret_cast<Lanes>(comparison); };
    switch (test) {
      case kCoverTest:
        MarkSteps(toward, first, last, step,
                  [&](int own, int next) { return holds(at(cover_, own) >= at(cover_, next)); });
        break;
      case kCoverOrStructureTest:
        // A neighbour with a structure bottom passes whatever its cover.
        MarkSteps(toward, first, last, step,
                  [&](int own, int next) { return holds(at(cover_, own) >= at(coverOrStructure_, next)); });
        break;
      case kStructureTest:
        MarkSteps(toward, first, last, step, [&](int, int next) { return holds(at(structure_, next) != 0); });
        break;
      case kDeeperTest:
        // Land and the frame are never deeper (water depth 255).
        MarkSteps(toward, first, last, step, [&](int own, int next) {
          const Lanes water = at(waterDepth_, next);
          return holds(water >= at(depth_, own)) & holds(water != 255);
        });
        break;
      case kWeedsTest:
        MarkSteps(toward, first, last, step, [&](int, int next) { return holds(at(weeds_, next) != 0); });
        break;
      case kScanTests:
        break;
    }
  }
  stepsKnown_[test] = true;
  return steps;
}

// Looks at nine directions from the start direction on (the first is looked at twice),
// each from the cell the fish has reached, and steps wherever the test passes. A neighbour
// off the grid never passes, and a fish off the grid never moves. Whether a fish steps
// depends on the map at every look, so each look is one table step added, without a branch.
void FishMovement::Scan(MovingFish& mover, ScanTest test) {
  if (!IsCellIndex(mover.fish.cell)) return;
  const PlaceSteps& steps = Steps(test);
  std::size_t place = static_cast<std::size_t>(PlaceOf(mover.fish.cell));
  int moved = 0;
  const auto first = static_cast<unsigned>(mover.startDirection - 1);
  for (unsigned look = 0; look <= 8; ++look) {
    const int step = steps[(first + look) & 7u][place];
    place += static_cast<std::size_t>(step);
    moved |= step;
  }
  if (moved == 0) return;
  mover.fish.cell = static_cast<std::uint16_t>(CellOf(static_cast<int>(place)));
  mover.moved = true;
}

void FishMovement::SeekCover(MovingFish& mover) {
  Scan(mover, kCoverTest);
  if (!mover.moved) Wander(mover);
}

void FishMovement::SeekCoverOrStructure(MovingFish& mover) {
  Scan(mover, kCoverOrStructureTest);
  if (!mover.moved) Wander(mover);
}

void FishMovement::SeekStructure(MovingFish& mover) {
  Scan(mover, kStructureTest);
  if (IsStructureBottom(BottomCode(OwnCell(mover)))) SeekCover(mover);
}

void FishMovement::SeekDeeper(MovingFish& mover) {
  Scan(mover, kDeeperTest);
  if (!mover.moved) SeekCover(mover);
}

void FishMovement::SeekWeeds(MovingFish& mover) {
  Scan(mover, kWeedsTest);
  if (!IsWeedBottom(BottomCode(OwnCell(mover)))) SeekCover(mover);
}

void FishMovement::Wander(MovingFish& mover) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    const int neighbour = NeighbourOf(mover.fish.cell, 1 + static_cast<int>(random_.Below(16)));
    if (neighbour != 0 && IsWaterCell(lake_.Cell(neighbour))) StepFish(mover, neighbour);
  }
}

void FishMovement::MoveByRules() {
  for (FishRecord& fish : population_.slots) {
    // The start direction is drawn for every slot, empty ones included.
    MovingFish mover{fish, 1 + static_cast<int>(random_.Below(8))};
    if (fish.IsEmpty()) continue;
    switch (static_cast<Rule>(rules_[fish.species])) {
      case Rule::SeekCover: SeekCover(mover); break;
      case Rule::SeekCoverOrStructure: SeekCoverOrStructure(mover); break;
      case Rule::SeekStructure: SeekStructure(mover); break;
      case Rule::SeekDeeper: SeekDeeper(mover); break;
      case Rule::SeekWeeds: SeekWeeds(mover); break;
      case Rule::None: break;
    }
  }
}

void FishMovement::AdjustSchools() {
  // Eight-bit counters per cell, wrapping as the game's did.
  std::array<std::uint8_t, kCellCount + 1> fishInCell{};
  for (FishRecord& fish : population_.slots) {
    if (fish.IsEmpty() || !IsCellIndex(fish.cell)) continue;
    if (++fishInCell[fish.cell] <= 7) continue;
    const int start = 1 + static_cast<int>(random_.Below(8));
    for (int direction = start; direction <= start + 7; ++direction) {
      const int neighbour = NeighbourOf(fish.cell, direction);
      if (neighbour == 0 || !IsWaterCell(lake_.Cell(neighbour))) continue;
      --fishInCell[fish.cell];
      fish.cell = static_cast<std::uint16_t>(neighbour);
      ++fishInCell[fish.cell];
      break;
    }
  }
}

namespace {

// The holding depth's rules: a base depth with one draw added or taken away, each part a
// sum of the fish's depth, half of it and the shallowest neighbour's depth. By case: on a
// structure bottom a deep species (0) or another (1); on a cell no neighbour is shallower
// than, by species (2..4, and 5: its own depth, with no draw); else by weather (6..8).
struct DepthRule {
  int base, baseDepth, baseShallow;
  int range, rangeDepth, rangeHalfDepth, rangeShallow;
  int drawSign;  // -1: the draw is taken away, +1: added
};
constexpr std::array<DepthRule, 9> kDepthRules = {{
    {0, 1, 0, 0, 0, 1, 0, -1},   // depth - draw(depth / 2)
    {1, 0, 0, 0, 1, 0, 0, 1},    // 1 + draw(depth)
    {0, 1, 0, 0, 0, 1, 0, -1},   // depth - draw(depth / 2)
    {1, 0, 0, 0, 1, 0, 0, 1},    // 1 + draw(depth)
    {1, 1, 0, 5, 0, 0, 0, -1},   // depth + 1 - draw(5)
    {0, 1, 0, 0, 0, 0, 0, 1},    // depth, no draw
    {0, 1, 0, 0, 1, 0, -1, -1},  // sunny: depth - draw(depth - shallow)
    {-4, 0, 1, 9, 0, 0, 0, 1},   // partly cloudy: shallow - 4 + draw(9)
    {1, 0, 0, 0, 1, 0, 0, 1},    // cloudy: 1 + draw(depth)
}};
constexpr unsigned kNoDrawCase = 5;
constexpr std::array<std::uint8_t, 256> MakeFlatCases() {
  std::array<std::uint8_t, 256> cases{};
  for (auto& c : cases) c = kNoDrawCase;
  for (int s : {species::kLargemouthBass, species::kSmallmouthBass, species::kNorthernPike, species::kMuskellunge,
                species::kBrownTrout, species::kRainbowTrout}) {
    cases[static_cast<std::size_t>(s)] = 2;
  }
  for (int s : {species::kStripedBass, species::kKingSalmon, species::kCohoSalmon}) cases[static_cast<std::size_t>(s)] = 3;
  for (int s : {species::kWalleye, species::kChannelCatfish, species::kLakeTrout}) cases[static_cast<std::size_t>(s)] = 4;
  return cases;
}
constexpr std::array<std::uint8_t, 256> kFlatCases = MakeFlatCases();

}  // namespace

void FishMovement::AdjustDepths() {
  // The shallowest depth code around every place, its own included, for all places at once;
  // a step off the grid reads as land, which is never shallower. Then the case of every
  // place: 0 on a structure bottom, else 1 where no neighbour is shallower, else 2.
  shallowest_ = depth_;
  for (const int step : kPlaceSteps) {
    for (int p = kFirstLanePlace; p < kLastLanePlace; p += kLanes) {
      const Lanes here = LanesAt(shallowest_.data() + p);
      const Lanes there = LanesAt(depth_.data() + p + step);
      const Lanes lower = reinterpret_cast<Lanes>(there < here);
      const Lanes least = (there & lower) | (here & ~lower);
      std::memcpy(shallowest_.data() + p, &least, sizeof least);
    }
  }
  for (int p = kFirstLanePlace; p < kLastLanePlace; p += kLanes) {
    const Lanes onStructure = reinterpret_cast<Lanes>(LanesAt(structure_.data() + p) != 0);
    const Lanes flat = reinterpret_cast<Lanes>(LanesAt(shallowest_.data() + p) == LanesAt(depth_.data() + p));
    const Lanes placeCase = ~onStructure & (2 + flat);  // flat lanes hold 255: 2 + 255 wraps to 1
    std::memcpy(depthCase_.data() + p, &placeCase, sizeof placeCase);
  }
  // The rule of every species in each case, for the day's weather.
  const std::uint8_t slopeRule = weather_ == weather::kSunny ? 6 : weather_ == weather::kPartlyCloudy ? 7 : 8;
  for (std::size_t species = 0; species < 256; ++species) {
    depthRules_[0][species] = IsDeepSpecies(static_cast<int>(species)) ? 0 : 1;
    depthRules_[1][species] = kFlatCases[species];
    depthRules_[2][species] = slopeRule;
  }
  for (FishRecord& fish : population_.slots) {
    if (!fish.IsEmpty()) fish.depth = HoldingDepth(fish);
  }
}

std::uint8_t FishMovement::HoldingDepth(const FishRecord& fish) {
  // Never so in a maintenance run: the population check keeps only fish on rows 2..29 and
  // places new ones there, and no pass moves a fish off the grid. A fish handed in off the
  // grid all the same keeps its depth, and nothing is read off the map for it.
  if (!IsCellIndex(fish.cell)) [[unlikely]] return fish.depth;
  const auto place = static_cast<std::size_t>(PlaceOf(fish.cell));
  // The case looked up rather than chosen by branches the map decides.
  const unsigned rule = depthRules_[depthCase_[place]][fish.species];
  const int depth = static_cast<int>(DepthOfCode(depth_[place]));
  if (rule == kNoDrawCase) return static_cast<std::uint8_t>(depth);
  const int shallow = static_cast<int>(DepthOfCode(shallowest_[place]));
  const DepthRule& r = kDepthRules[rule];
  const auto base = static_cast<unsigned>(r.base + r.baseDepth * depth + r.baseShallow * shallow);
  const auto range = static_cast<unsigned>(r.range + r.rangeDepth * depth + r.rangeHalfDepth * (depth / 2) +
                                           r.rangeShallow * shallow);
  const unsigned drawn = random_.Below(range);
  return static_cast<std::uint8_t>(base + static_cast<unsigned>(r.drawSign) * drawn);
}

}  // namespace mirelund
