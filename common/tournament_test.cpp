#include "common/tournament.h"

#include <gtest/gtest.h>

#include "common/weight.h"

namespace mirelund {
namespace {

// Every byte distinct from its neighbours, so a field read from the wrong place shows.
TournamentBytes PatternBytes() {
  TournamentBytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}

TEST(TournamentTable, FieldsSitAtTheirBytesInFileOrder) {
  TournamentBytes bytes{};
  // Entry 5 (last week's second place): name "Ann", score 0x1234, weight 100.
  const std::size_t at = 4 * kTournamentEntrySize;
  bytes[at] = 3;
  bytes[at + 1] = 'A';
  bytes[at + 2] = 'n';
  bytes[at + 3] = 'n';
  bytes[at + 26] = 0x34;
  bytes[at + 27] = 0x12;
  bytes[at + 28] = 100;
  const TournamentTable table = TournamentTable::Decode(bytes);
  const TournamentEntry& entry = table.LastWeek(2);
  EXPECT_EQ(&entry, &table.entries[4]);
  EXPECT_EQ(entry.Name.Text(), "Ann");
  EXPECT_EQ(entry.Score, 0x1234);
  EXPECT_EQ(WeightPounds(entry.Weight), 6u);
  EXPECT_EQ(WeightOunces(entry.Weight), 4u);
  EXPECT_EQ(&table.ThisWeek(1), &table.entries[0]);
}

TEST(TournamentTable, ReadAndWrittenBackIsByteIdentical) {
  const TournamentBytes bytes = PatternBytes();
  EXPECT_EQ(TournamentTable::Decode(bytes).Encode(), bytes);
}

TEST(TournamentTable, NameOfTwentyFiveCharactersFillsItsField) {
  TournamentTable table;
  table.ThisWeek(3).Name.SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const TournamentBytes bytes = table.Encode();
  const std::size_t at = 2 * kTournamentEntrySize;
  EXPECT_EQ(bytes[at], 25);
  EXPECT_EQ(bytes[at + 25], 'Y');
  EXPECT_EQ(bytes[at + 26], 0);  // the score's low byte, untouched by the name
}

TEST(TournamentEntry, NoOneIsTheEmptyPlace) {
  std::array<std::uint8_t, kTournamentEntrySize> bytes{};
  bytes.fill(0xEE);
  TournamentEntry::NoOne().Encode(bytes);
  const std::array<std::uint8_t, kTournamentEntrySize> expected = {6, 'n', 'o', ' ', 'o', 'n', 'e'};
  EXPECT_EQ(bytes, expected);
}

}  // namespace
}  // namespace mirelund
