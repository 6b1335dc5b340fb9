// The weekly tournament file TOURMENT.DAT: six 30-byte entries, read and written whole.
// Entries 1 to 3 are this week's standings, 4 to 6 last week's winners; the place is the
// entry's position and is not stored.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/pascal_text.h"

namespace mirelund {

constexpr std::size_t kTournamentEntrySize = 30;
constexpr int kTournamentPlaces = 3;
constexpr int kTournamentEntries = 2 * kTournamentPlaces;
constexpr std::size_t kTournamentFileSize = kTournamentEntrySize * kTournamentEntries;
static_assert(kTournamentEntrySize == 30);
static_assert(kTournamentFileSize == 180);

// Every byte of the entry is a field; the bytes of `Name` after its length are kept as
// read, so an entry read and written back is byte-identical.
struct TournamentEntry {
  PascalText<25> Name;        // bytes 0-25
  std::uint16_t Score = 0;    // bytes 26-27, as the game door counts it
  std::uint16_t Weight = 0;   // bytes 28-29, weight word

  static_assert(decltype(Name)::kFieldSize + 2 + 2 == kTournamentEntrySize);

  // The entry of a place nobody holds: "no one", score 0, weight 0, zero bytes elsewhere.
  static TournamentEntry NoOne();

  // `bytes` holds at least the entry's 30 bytes.
  static TournamentEntry Decode(std::span<const std::uint8_t> bytes);
  void Encode(std::span<std::uint8_t> bytes) const;

  bool operator==(const TournamentEntry&) const = default;
};

using TournamentBytes = std::array<std::uint8_t, kTournamentFileSize>;

struct TournamentTable {
  // entries[0..2]: this week's places 1 to 3; entries[3..5]: last week's places 1 to 3.
  std::array<TournamentEntry, kTournamentEntries> entries{};

  // Place 1..3 of this week's standings and of last week's winners.
  TournamentEntry& ThisWeek(int place) { return entries[static_cast<std::size_t>(place - 1)]; }
  const TournamentEntry& ThisWeek(int place) const { return entries[static_cast<std::size_t>(place - 1)]; }
  TournamentEntry& LastWeek(int place) {
    return entries[static_cast<std::size_t>(kTournamentPlaces + place - 1)];
  }
  const TournamentEntry& LastWeek(int place) const {
    return entries[static_cast<std::size_t>(kTournamentPlaces + place - 1)];
  }

  static TournamentTable Decode(const TournamentBytes& bytes);
  TournamentBytes Encode() const;

  bool operator==(const TournamentTable&) const = default;
};

}  // namespace mirelund
