#include "common/fish.h"

#include "common/bytes.h"

namespace mirelund {

FishPopulation FishPopulation::Decode(const FishPopulationBytes& bytes) {
  FishPopulation population;
  for (std::size_t i = 0; i < population.slots.size(); ++i) {
    const std::size_t offset = i * kFishRecordSize;
    FishRecord& fish = population.slots[i];
    fish.cell = ReadWord(bytes, offset);
    fish.weight = ReadWord(bytes, offset + 2);
    fish.depth = bytes[offset + 4];
    fish.species = bytes[offset + 5];
  }
  return population;
}

FishPopulationBytes FishPopulation::Encode() const {
  FishPopulationBytes bytes{};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::size_t offset = i * kFishRecordSize;
    const FishRecord& fish = slots[i];
    WriteWord(bytes, offset, fish.cell);
    WriteWord(bytes, offset + 2, fish.weight);
    bytes[offset + 4] = fish.depth;
    bytes[offset + 5] = fish.species;
  }
  return bytes;
}

}  // namespace mirelund
