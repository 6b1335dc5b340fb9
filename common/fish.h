// The fish population file: 1500 six-byte fish slots, read and written whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace mirelund {

constexpr std::size_t kFishRecordSize = 6;
constexpr int kFishSlots = 1500;
constexpr std::size_t kFishPopulationSize = kFishRecordSize * kFishSlots;
static_assert(kFishPopulationSize == 9000);

struct FishRecord {
  std::uint16_t cell = 0;    // cell index on the lake map; 0 marks an empty slot
  std::uint16_t weight = 0;  // weight word
  std::uint8_t depth = 0;    // the depth at which the fish holds
  std::uint8_t species = 0;  // species number

  bool IsEmpty() const { return cell == 0; }
  bool operator==(const FishRecord&) const = default;
};

using FishPopulationBytes = std::array<std::uint8_t, kFishPopulationSize>;

// Slots are numbered from 1 in the file's terms; slot n is slots[n - 1].
struct FishPopulation {
  std::array<FishRecord, kFishSlots> slots{};

  static FishPopulation Decode(const FishPopulationBytes& bytes);
  FishPopulationBytes Encode() const;
  bool operator==(const FishPopulation&) const = default;
};

}  // namespace mirelund
