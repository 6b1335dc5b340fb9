/*
 * Converts the 180-byte tournament block to and from six entries. Entry i takes bytes i * 30 to i
 * * 30 + 29: a name field, then a score word at 26 and a weight word at 28.
 */
#include "common/tournament.h"

#include "common/bytes.h"

namespace mirelund {

// The name field, the score word and the weight word fill the 30 bytes exactly, so the name field
// is 26 bytes and kScoreAt follows it directly.
static_assert(PascalText<25>::kFieldSize + 2 + 2 == kTournamentEntrySize);

namespace {
constexpr std::size_t kNameAt = 0;
constexpr std::size_t kScoreAt = 26;
constexpr std::size_t kWeightAt = 28;
}  // namespace

TournamentEntry TournamentEntry::Empty() {
  TournamentEntry entry;  // the name's unused character bytes stay zero
  entry.Name.SetText("no one");
  return entry;
}

TournamentEntry TournamentEntry::Decode(std::span<const std::uint8_t, kTournamentEntrySize> bytes) {
  TournamentEntry entry;
  entry.Name = PascalText<25>::Decode(bytes.subspan(kNameAt, PascalText<25>::kFieldSize));
  entry.Score = ReadWord(bytes, kScoreAt);
  entry.Weight = ReadWord(bytes, kWeightAt);
  return entry;
}

void TournamentEntry::Encode(std::span<std::uint8_t, kTournamentEntrySize> bytes) const {
  Name.Encode(bytes.subspan(kNameAt, PascalText<25>::kFieldSize));
  WriteWord(bytes, kScoreAt, Score);
  WriteWord(bytes, kWeightAt, Weight);
}

TournamentTable TournamentTable::AllEmpty() {
  TournamentTable table;
  // All six places get the same empty entry, for this week and for last week.
  table.entries.fill(TournamentEntry::Empty());
  return table;
}

TournamentTable TournamentTable::Decode(const TournamentBytes& bytes) {
  TournamentTable table;
  for (std::size_t i = 0; i < kTournamentEntries; ++i) {
    // Entry 4 starts at 4 * 30 = 120, so last week's second place is read from bytes 120 to 149.
    table.entries[i] = TournamentEntry::Decode(
        std::span<const std::uint8_t>(bytes).subspan(i * kTournamentEntrySize).first<kTournamentEntrySize>());
  }
  return table;
}

TournamentBytes TournamentTable::Encode() const {
  // Starts from zeros, then each entry is written into its own 30-byte slot.
  TournamentBytes bytes{};
  for (std::size_t i = 0; i < kTournamentEntries; ++i) {
    entries[i].Encode(std::span<std::uint8_t>(bytes).subspan(i * kTournamentEntrySize).first<kTournamentEntrySize>());
  }
  return bytes;
}

}  // namespace mirelund
