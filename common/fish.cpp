/*
 * Converts the fish population file between its 9000 raw bytes and 1500 FishRecord slots of six
 * bytes each. Where the struct's memory layout equals the file's bytes, a single memcpy does the
 * work. Otherwise each slot is read or written field by field at offsets 0, 2, 4 and 5.
 */
#include "common/fish.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "common/bytes.h"

namespace mirelund {

namespace {

// On a little-endian machine a slot in memory is the six bytes of the file, in order.
constexpr bool kSlotsAreFileBytes = std::endian::native == std::endian::little && sizeof(FishRecord) == kFishRecordSize &&
                                    offsetof(FishRecord, weight) == 2 && offsetof(FishRecord, depth) == 4 &&
                                    offsetof(FishRecord, species) == 5 && std::is_trivially_copyable_v<FishRecord>;

}  // namespace

FishPopulation FishPopulation::Decode(const FishPopulationBytes& bytes) {
  FishPopulation population;
  // Decided at compile time; on a matching layout the loop below is never run.
  if constexpr (kSlotsAreFileBytes) {
    std::memcpy(population.slots.data(), bytes.data(), bytes.size());
    return population;
  }
  for (std::size_t i = 0; i < population.slots.size(); ++i) {
    // For slot index 1, the offset is 6: cell at 6, weight at 8, depth at 10 and species at 11.
    const std::size_t offset = i * kFishRecordSize;
    FishRecord& fish = population.slots[i];
    // ReadWord reads the low byte first, as the test of slot 1's cell checks.
    fish.cell = ReadWord(bytes, offset);
    fish.weight = ReadWord(bytes, offset + 2);
    fish.depth = bytes[offset + 4];
    fish.species = bytes[offset + 5];
  }
  return population;
}

FishPopulationBytes FishPopulation::Encode() const {
  FishPopulationBytes bytes;
  if constexpr (kSlotsAreFileBytes) {
    // The slot array's 9000 bytes are exactly the file image when the layout matches.
    std::memcpy(bytes.data(), slots.data(), bytes.size());
    return bytes;
  }
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::size_t offset = i * kFishRecordSize;
    const FishRecord& fish = slots[i];
    // WriteWord mirrors ReadWord, so Decode followed by Encode gives back every byte.
    WriteWord(bytes, offset, fish.cell);
    WriteWord(bytes, offset + 2, fish.weight);
    bytes[offset + 4] = fish.depth;
    bytes[offset + 5] = fish.species;
  }
  return bytes;
}

}  // namespace mirelund
