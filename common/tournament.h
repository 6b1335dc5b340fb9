// The weekly tournament file: six 30-byte entries in one 180-byte block, this week's
// standings (places 1 to 3) followed by last week's winners (places 1 to 3).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/pascal_text.h"

namespace mirelund {

constexpr std::size_t kTournamentEntrySize = 30;
constexpr std::size_t kTournamentPlaces = 3;
constexpr std::size_t kTournamentEntries = 2 * kTournamentPlaces;
constexpr std::size_t kTournamentFileSize = kTournamentEntrySize * kTournamentEntries;
// The tournament file's name. The bulletin generator has always opened it as "tourment.dat";
// names match without regard to case, so both find the same file. (The game's own spelling of
// "tournament" is kept on purpose: the door reads this name.)
constexpr std::string_view kTournamentFileName = "TOURMENT.DAT";
constexpr std::string_view kBulletinTournamentFileName = "tourment.dat";
static_assert(kTournamentEntrySize == 30);
static_assert(kTournamentFileSize == 180);

using TournamentEntryBytes = std::array<std::uint8_t, kTournamentEntrySize>;
using TournamentBytes = std::array<std::uint8_t, kTournamentFileSize>;

struct TournamentEntry {
  PascalText<25> Name;     // "no one" for a place nobody holds
  std::uint16_t Score = 0;
  std::uint16_t Weight = 0;  // weight word

  // The entry of a place that nobody holds: "no one", no score, no weight.
  static TournamentEntry Empty();

  static TournamentEntry Decode(std::span<const std::uint8_t, kTournamentEntrySize> bytes);
  void Encode(std::span<std::uint8_t, kTournamentEntrySize> bytes) const;

  bool operator==(const TournamentEntry&) const = default;
};

struct TournamentTable {
  // entries[0..2]: this week's places 1 to 3; entries[3..5]: last week's places 1 to 3.
  std::array<TournamentEntry, kTournamentEntries> entries{};

  TournamentEntry& ThisWeek(std::size_t place) { return entries[place - 1]; }
  TournamentEntry& LastWeek(std::size_t place) { return entries[kTournamentPlaces + place - 1]; }
  const TournamentEntry& ThisWeek(std::size_t place) const { return entries[place - 1]; }
  const TournamentEntry& LastWeek(std::size_t place) const { return entries[kTournamentPlaces + place - 1]; }

  // Every place of both weeks held by nobody.
  static TournamentTable AllEmpty();

  static TournamentTable Decode(const TournamentBytes& bytes);
  TournamentBytes Encode() const;

  bool operator==(const TournamentTable&) const = default;
};

}  // namespace mirelund
