#include "nightmaint/population.h"

#include <algorithm>

#include "common/species.h"
#include "common/weight.h"

namespace mirelund {

namespace {

constexpr std::array<unsigned, kStockedSpecies + 1> kMaxPounds = {
    0, 22, 25, 11, 46, 58, 59, 69, 31, 31, 33, 65, 19,
};

// Every list adds up to the 1500 slots of the table.
const std::array<std::vector<StockingEntry>, kLakeTypeCount + 1> kStockingTable = {{
    {},
    {{1, 750}, {5, 750}},
    {{1, 600}, {3, 100}, {2, 200}, {5, 600}},
    {{2, 525}, {1, 525}, {3, 400}, {4, 50}},
    {{2, 750}, {3, 700}, {4, 50}},
    {{2, 700}, {3, 675}, {4, 100}, {7, 25}},
    {{1, 600}, {5, 600}, {6, 300}},
    {{1, 500}, {3, 250}, {10, 250}, {2, 500}},
    {{8, 400}, {9, 400}, {10, 400}, {11, 300}},
    {{8, 350}, {9, 350}, {10, 300}, {12, 300}, {4, 200}},
    {{2, 400}, {6, 300}, {1, 500}, {3, 200}, {4, 100}},
    {{2, 500}, {3, 500}, {12, 500}},
}};

// Candidate cells for new fish: 41..1140 (the last 20 cells of row 29 are never drawn).
constexpr int kFirstCandidate = 41;
constexpr unsigned kCandidateCount = 1100;
// Fish stand on rows 2..29: cell indexes above 40 and below 1160.
constexpr int kFirstLiveCell = 41;
constexpr int kLastLiveCell = 1159;

// Every species' weight limit by species number, as the survivor test looks it up: a species
// that is not stocked has limit 0, which no weight is below.
constexpr std::array<std::uint16_t, 256> kSurvivorWeightLimits = [] {
  std::array<std::uint16_t, 256> limits{};
  for (std::size_t species = 1; species <= kStockedSpecies; ++species) limits[species] = MakeWeight(kMaxPounds[species], 15);
  return limits;
}();

// Bottoms that take Walleye, Northern Pike and Muskellunge: lily pad stems, weeds, timber, brush.
bool IsPlacementBottom(unsigned bottom) { return bottom == 1 || bottom == 2 || bottom == 3 || bottom == 5; }

// The lowest percentage of each weight band and the highest draw (of 0..999) that falls in it:
// small fish are common, near-record fish rare.
struct WeightBand {
  unsigned lastDraw;
  unsigned lowestPercent;
};
constexpr std::array<WeightBand, 9> kWeightBands = {{
    {500, 11}, {700, 21}, {800, 31}, {875, 41}, {945, 51}, {982, 61}, {992, 71}, {997, 81}, {999, 91},
}};

}  // namespace

std::vector<StockingEntry> StockingListOf(int lakeType) {
  return IsLakeType(lakeType) ? kStockingTable[lakeType] : std::vector<StockingEntry>{};
}

unsigned SpeciesMaxPounds(int species) {
  return species >= 1 && species <= kStockedSpecies ? kMaxPounds[species] : 0;
}

std::uint16_t SpeciesWeightLimit(int species) {
  return species >= 1 && species <= kStockedSpecies ? MakeWeight(kMaxPounds[species], 15) : 0;
}

bool IsLiveFish(const FishRecord& fish, const LakeMapRecord& lake) {
  // Written for the population check's loop over every slot of a file, where whether a fish
  // lives depends on the file: the weight limit is looked up, and a dead fish's cell, which
  // may lie off the map, is looked up as cell 1 instead, so that the test needs no branch.
  const bool lives = fish.cell >= kFirstLiveCell && fish.cell <= kLastLiveCell &&
                     fish.weight < kSurvivorWeightLimits[fish.species];
  const auto cell = static_cast<std::size_t>(lives ? fish.cell - 1 : 0);
  return lives & IsWaterCell(lake.cells[cell]);
}

bool AcceptsNewFish(int fish, std::uint16_t cell) {
  switch (fish) {
    case species::kWalleye:
    case species::kNorthernPike:
    case species::kMuskellunge:
      return IsPlacementBottom(BottomCode(cell));
    case species::kLargemouthBass:
    case species::kSmallmouthBass:
    case species::kRainbowTrout:
      return IsWaterCell(cell);
    default:
      return CoverRating(cell) < 8;
  }
}

int PopulationCheck::KeepSurvivors() {
  nextSlot_ = 1;
  survivors_.fill(0);
  // Each fish is copied to the next slot, which only counts when it lives: whether it does
  // depends on the file, so the loop decides it without a branch.
  for (std::size_t slot = 0; slot < population_.slots.size(); ++slot) {
    const FishRecord fish = population_.slots[slot];
    const int keep = IsLiveFish(fish, lake_);
    // The next slot never passes the one examined, so no unexamined slot is overwritten.
    population_.slots[static_cast<std::size_t>(nextSlot_ - 1)] = fish;
    // Only a stocked species has a weight limit, so only it is counted (a dead fish as none).
    survivors_[keep ? fish.species : 0] += keep;
    nextSlot_ += keep;
  }
  return kFishSlots - (nextSlot_ - 1);
}

std::vector<PopulationCheck::Shortfall> PopulationCheck::Restock(int lakeType) {
  std::vector<Shortfall> shortfalls;
  for (const StockingEntry& entry : StockingListOf(lakeType)) {
    if (!TopUpSpecies(entry.species, entry.target)) {
      shortfalls.push_back({entry.species, entry.target - survivors_[entry.species]});
    }
  }
  // Slots after the last fish are empty, never fish left from the file or another lake.
  for (int slot = nextSlot_; slot <= kFishSlots; ++slot) population_.slots[static_cast<std::size_t>(slot - 1)] = {};
  return shortfalls;
}

bool PopulationCheck::TopUpSpecies(std::uint8_t species, std::uint16_t target) {
  const int needed = target - survivors_[species];
  if (needed <= 0) return true;
  // Draw only when some candidate cell takes the species; otherwise the draws never end.
  bool anyAccepted = false;
  for (unsigned r = 0; r < kCandidateCount && !anyAccepted; ++r) {
    anyAccepted = AcceptsNewFish(species, lake_.Cell(kFirstCandidate + static_cast<int>(r)));
  }
  if (!anyAccepted) return false;
  for (int added = 0; added < needed && nextSlot_ <= kFishSlots; ++added) PlaceNewFish(species);
  return true;
}

void PopulationCheck::PlaceNewFish(std::uint8_t species) {
  int candidate = 0;
  do {
    candidate = kFirstCandidate + static_cast<int>(random_.Below(kCandidateCount));
  } while (!AcceptsNewFish(species, lake_.Cell(candidate)));
  FishRecord& fish = population_.slots[static_cast<std::size_t>(nextSlot_ - 1)];
  fish.cell = static_cast<std::uint16_t>(candidate);
  fish.weight = NewFishWeight(species);
  fish.species = species;
  ++nextSlot_;
}

std::uint16_t PopulationCheck::NewFishWeight(std::uint8_t species) {
  const unsigned draw = random_.Below(1000);
  const auto band = std::find_if(kWeightBands.begin(), kWeightBands.end(),
                                 [draw](const WeightBand& b) { return draw <= b.lastDraw; });
  const unsigned percent = band->lowestPercent + random_.Below(10);
  const unsigned pounds = percent * SpeciesMaxPounds(species) / 100;
  const unsigned ounces = random_.Below(16);
  return MakeWeight(pounds, ounces);
}

}  // namespace mirelund
