/*
 * Checks the tournament block layout: any byte pattern survives a decode and encode, entries sit
 * 30 bytes apart with this week first, and an all-empty table encodes to a known block.
 */
#include "common/tournament.h"

#include <gtest/gtest.h>

#include "common/weight.h"

namespace mirelund {
namespace {

TEST(Tournament, EveryByteSurvivesDecodeAndEncode) {
  TournamentBytes bytes{};
  // 13 is odd, so i * 13 + 1 modulo 256 is different at each of the 180 positions, and a byte
  // moved to another position would show.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + 1);
  EXPECT_EQ(TournamentTable::Decode(bytes).Encode(), bytes);
}

TEST(Tournament, EntriesFollowOneAnotherThisWeekFirst) {
  TournamentBytes bytes{};
  const std::string name(25, 'Z');
  bytes[30] = 25;  // entry 2: this week's second place
  std::copy(name.begin(), name.end(), bytes.begin() + 31);
  // 0x34 and then 0x12 read as 0x1234; weight word 100 is 6 * 16 + 4, which is 6 pounds 4 ounces.
  bytes[56] = 0x34, bytes[57] = 0x12;
  bytes[58] = 100, bytes[59] = 0;
  // 90 + 26 = 116 is the first byte of the score word of the entry at offset 90.
  bytes[90 + 26] = 7;  // entry 4: last week's winner
  const TournamentTable table = TournamentTable::Decode(bytes);
  EXPECT_EQ(table.ThisWeek(2).Name.Text(), name);
  EXPECT_EQ(table.ThisWeek(2).Score, 0x1234);
  EXPECT_EQ(WeightPounds(table.ThisWeek(2).Weight), 6u);
  EXPECT_EQ(WeightOunces(table.ThisWeek(2).Weight), 4u);
  EXPECT_EQ(table.LastWeek(1).Score, 7);
}

TEST(Tournament, EmptyEntryIsNoOneWithZeroBytesAfterTheName) {
  TournamentBytes expected{};
  for (std::size_t entry = 0; entry < kTournamentEntries; ++entry) {
    const std::size_t at = entry * kTournamentEntrySize;
    expected[at] = 6;
    std::string_view("no one").copy(reinterpret_cast<char*>(expected.data() + at + 1), 6);
  }
  EXPECT_EQ(TournamentTable::AllEmpty().Encode(), expected);
}

}  // namespace
}  // namespace mirelund
