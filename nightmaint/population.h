// The population check: keep the fish that are still alive, then top every species the lake
// type stocks up to its target with new fish on cells that suit them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/fish.h"
#include "common/lake_map.h"
#include "common/random.h"

namespace mirelund {

constexpr int kStockedSpecies = 12;  // species 1..12 are stocked and kept; 13..16 never

struct StockingEntry {
  std::uint8_t species;
  std::uint16_t target;
};

// The species a lake type stocks, in the order they are topped up, with their targets.
std::vector<StockingEntry> StockingListOf(int lakeType);

// The weight word a fish of the species never reaches: its maximum pounds and 15 ounces.
std::uint16_t SpeciesWeightLimit(int species);
unsigned SpeciesMaxPounds(int species);

// A slot that passes the survivor test: species 1..12, on a water cell of rows 2..29
// (cell index 41..1159), lighter than its species' limit.
bool IsLiveFish(const FishRecord& fish, const LakeMapRecord& lake);

// Whether a new fish of the species may be placed on the cell.
bool AcceptsNewFish(int species, std::uint16_t cell);

// The fish of one lake while its population is checked and topped up.
class PopulationCheck {
 public:
  PopulationCheck(FishPopulation& population, const LakeMapRecord& lake, Random& random)
      : population_(population), lake_(lake), random_(random) {}

  // Moves the survivors to the front of the table, in order, and counts them per species.
  // Returns the number of fish gone (1500 minus the survivors).
  int KeepSurvivors();

  // Tops up every species of the lake type's stocking list, then empties the slots after the
  // last fish. Returns the species that no cell of the lake accepts, with the fish missing.
  struct Shortfall {
    std::uint8_t species;
    int missing;
  };
  std::vector<Shortfall> Restock(int lakeType);

  // Adds new fish of one species until it has `target`; false when no cell accepts it.
  bool TopUpSpecies(std::uint8_t species, std::uint16_t target);
  void PlaceNewFish(std::uint8_t species);
  std::uint16_t NewFishWeight(std::uint8_t species);

  int NextSlot() const { return nextSlot_; }
  int Survivors(int species) const { return survivors_[species]; }

 private:
  FishPopulation& population_;
  const LakeMapRecord& lake_;
  Random& random_;
  int nextSlot_ = 1;  // the slot, numbered from 1, the next kept or new fish goes to
  std::array<int, kStockedSpecies + 1> survivors_{};
};

}  // namespace mirelund
