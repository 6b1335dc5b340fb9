#include "common/tournament.h"

#include "common/bytes.h"

namespace mirelund {

namespace {
constexpr std::size_t kScoreAt = 26;
constexpr std::size_t kWeightAt = 28;
}  // namespace

TournamentEntry TournamentEntry::NoOne() {
  TournamentEntry entry;
  entry.Name.SetText("no one");
  return entry;
}

TournamentEntry TournamentEntry::Decode(std::span<const std::uint8_t> bytes) {
  TournamentEntry entry;
  entry.Name = PascalText<25>::Decode(bytes.first(PascalText<25>::kFieldSize));
  entry.Score = ReadWord(bytes, kScoreAt);
  entry.Weight = ReadWord(bytes, kWeightAt);
  return entry;
}

void TournamentEntry::Encode(std::span<std::uint8_t> bytes) const {
  Name.Encode(bytes.first(PascalText<25>::kFieldSize));
  WriteWord(bytes, kScoreAt, Score);
  WriteWord(bytes, kWeightAt, Weight);
}

TournamentTable TournamentTable::Decode(const TournamentBytes& bytes) {
  TournamentTable table;
  for (std::size_t i = 0; i < table.entries.size(); ++i) {
    table.entries[i] =
        TournamentEntry::Decode(std::span(bytes).subspan(i * kTournamentEntrySize, kTournamentEntrySize));
  }
  return table;
}

TournamentBytes TournamentTable::Encode() const {
  TournamentBytes bytes{};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries[i].Encode(std::span(bytes).subspan(i * kTournamentEntrySize, kTournamentEntrySize));
  }
  return bytes;
}

}  // namespace mirelund
