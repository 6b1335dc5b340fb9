// The record fish file score.dat: for each of the 16 species a block of 15 record catches,
// read whole. Entries 1 to 3 of a block are the species' first to third record; what the
// game door keeps in entries 4 to 15 is its own business, carried as read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/pascal_text.h"
#include "common/species.h"

namespace mirelund {

constexpr std::size_t kRecordFishEntrySize = 54;
constexpr int kRecordFishEntriesPerSpecies = 15;
constexpr std::size_t kRecordFishBlockSize = kRecordFishEntrySize * kRecordFishEntriesPerSpecies;
constexpr std::size_t kRecordFishTableSize = kRecordFishBlockSize * kSpeciesCount;
// The record fish file: the game door has always written it in lower case.
constexpr std::string_view kRecordFishFileName = "score.dat";
static_assert(kRecordFishEntrySize == 54);
static_assert(kRecordFishBlockSize == 810);
static_assert(kRecordFishTableSize == 12960);

struct RecordFishEntry {
  PascalText<25> Name;       // bytes 0-25: the angler; an empty name is an open record slot
  std::uint16_t Weight = 0;  // bytes 26-27: weight word
  PascalText<25> Lake;       // bytes 28-53: the lake where the fish was caught

  static_assert(decltype(Name)::kFieldSize + 2 + decltype(Lake)::kFieldSize == kRecordFishEntrySize);

  bool IsOpen() const { return Name.Length() == 0; }

  // `bytes` holds at least the entry's 54 bytes.
  static RecordFishEntry Decode(std::span<const std::uint8_t> bytes);
  void Encode(std::span<std::uint8_t> bytes) const;

  bool operator==(const RecordFishEntry&) const = default;
};

using RecordFishBytes = std::array<std::uint8_t, kRecordFishTableSize>;

struct RecordFishTable {
  // blocks[s - 1][e - 1] is entry e of species s.
  std::array<std::array<RecordFishEntry, kRecordFishEntriesPerSpecies>, kSpeciesCount> blocks{};

  // Entry 1..15 of species 1..16.
  RecordFishEntry& Entry(int species, int entry) {
    return blocks[static_cast<std::size_t>(species - 1)][static_cast<std::size_t>(entry - 1)];
  }
  const RecordFishEntry& Entry(int species, int entry) const {
    return blocks[static_cast<std::size_t>(species - 1)][static_cast<std::size_t>(entry - 1)];
  }

  static RecordFishTable Decode(const RecordFishBytes& bytes);
  RecordFishBytes Encode() const;

  bool operator==(const RecordFishTable&) const = default;
};

}  // namespace mirelund
