/*
 * Tests the player record's layout and its byte-exact round trip, the removal mark, whole-file
 * decoding with its short-read errors, the deferred removal in PlayerFileBytes and the new header
 * record. Patterned records give each byte its own value, so a field read from the wrong offset
 * shows up as a wrong value.
 */
#include "common/player.h"

#include <gtest/gtest.h>

#include "common/io_error.h"
#include "tests/support/expect_io_error.h"

namespace mirelund {
namespace {

// Byte i is seed + 7 × i, taken mod 256. Because 7 is odd, the 78 bytes of one record all differ.
// For example, seed 1 gives 1, 8, 15, and so on. With seed 200, byte 8 wraps to 0 and byte 77 is
// 227.
PlayerRecordBytes PatternedBytes(std::uint8_t seed) {
  PlayerRecordBytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}

// Seeds 0, 1 and 200 give three different patterns, so the test does not hang on any single byte
// value.
TEST(PlayerRecord, EveryByteSurvivesDecodeAndEncode) {
  for (std::uint8_t seed : {0, 1, 200}) {
    const PlayerRecordBytes bytes = PatternedBytes(seed);
    EXPECT_EQ(PlayerRecord::Decode(bytes).Encode(), bytes);
  }
}

TEST(PlayerRecord, FieldsSitAtTheirBytes) {
  PlayerRecordBytes bytes{};
  // A length byte of 35 fills the whole name field, bytes 1 to 35, so a name at full length must
  // end just before Weather at byte 36.
  bytes[0] = 35;
  for (std::size_t i = 1; i <= 35; ++i) bytes[i] = 'A';
  bytes[36] = 3;                       // Weather
  bytes[38] = 0x11, bytes[67] = 0x22;  // the door's own bytes, first and last
  bytes[68] = 0x01, bytes[69] = 0x02;  // WeekTally1
  bytes[70] = 0x03, bytes[71] = 0x04;  // WeekTally2
  bytes[72] = 0xFF;                    // RolloverFlag
  bytes[74] = 0x1F;                    // DaysAway
  bytes[76] = 0xFF, bytes[77] = 0xFF;  // DayStamp
  const PlayerRecord record = PlayerRecord::Decode(bytes);
  EXPECT_EQ(record.Name.Text(), std::string(35, 'A'));
  EXPECT_EQ(record.Weather, 3);
  EXPECT_EQ(record.DoorData.front(), 0x11);
  EXPECT_EQ(record.DoorData.back(), 0x22);
  // Word fields are little-endian. Byte 68 (0x01) is the low byte and byte 69 (0x02) the high
  // byte, so the word is 0x0201.
  EXPECT_EQ(record.WeekTally1, 0x0201);
  EXPECT_EQ(record.WeekTally2, 0x0403);
  EXPECT_EQ(record.RolloverFlag, 255);
  EXPECT_EQ(record.DaysAway, 31);
  EXPECT_EQ(record.DayStamp, 65535);
}

// Only length 1 with '#' counts. "##" and "# " start with '#' but have length 2, and the empty
// name has length 0.
TEST(PlayerRecord, OnlyTheExactTextHashMarksForRemoval) {
  struct Case {
    std::string name;
    bool marked;
  } cases[] = {{"#", true}, {"##", false}, {"", false}, {"# ", false}, {"Bob", false}};
  for (const Case& c : cases) {
    PlayerRecord record;
    record.Name.SetText(c.name);
    EXPECT_EQ(record.IsMarkedForRemoval(), c.marked) << '"' << c.name << '"';
  }
}

TEST(PlayerFile, WholeRecordsDecodeAndBrokenFilesAreShortReads) {
  std::vector<std::uint8_t> bytes;
  for (std::uint8_t seed : {5, 9}) {
    const PlayerRecordBytes record = PatternedBytes(seed);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  // Two whole records make 156 bytes, which decode to exactly two records and encode back to the
  // same bytes.
  const auto records = DecodePlayerFile(bytes, "PLAYER.DAT");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(EncodePlayerFile(records), bytes);

  // Size 0 has no header record. Sizes 77 and 79 and 155 each end one byte off a record boundary.
  // All four are short reads, and the error names the lower-case file name passed in.
  for (std::size_t size : {std::size_t{0}, std::size_t{77}, std::size_t{79}, std::size_t{155}}) {
    SCOPED_TRACE(size);
    ExpectIoError([&] { DecodePlayerFile(std::span(bytes).first(size), "player.dat"); }, kErrorShortRead, "player.dat");
  }
}

TEST(PlayerFileBytes, RemovedPlayersLeaveTheSameBytesAsPiecesAndWhole) {
  std::vector<std::uint8_t> file;
  for (std::uint8_t seed = 0; seed < 8; ++seed) {
    const PlayerRecordBytes record = PatternedBytes(seed);
    file.insert(file.end(), record.begin(), record.end());
  }
  auto expected = [&](std::initializer_list<std::size_t> kept) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t record : kept) {
      bytes.insert(bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(record * kPlayerRecordSize),
                   file.begin() + static_cast<std::ptrdiff_t>((record + 1) * kPlayerRecordSize));
    }
    return bytes;
  };
  auto joined = [](const std::vector<std::span<const std::uint8_t>>& pieces) {
    std::vector<std::uint8_t> bytes;
    for (const auto& piece : pieces) bytes.insert(bytes.end(), piece.begin(), piece.end());
    return bytes;
  };

  PlayerFileBytes players(file, "PLAYER.DAT");
  // Eight records with seeds 0 to 7. Dropping 1, 2, 5 and 7 leaves 0, 3, 4 and 6, so Count is 8 -
  // 4 = 4 before anything has moved.
  players.RemovePlayers({1, 2, 5, 7});
  EXPECT_EQ(players.Count(), 4u);
  // Reading the header, record 0, does not settle the removal, because the header never moves.
  EXPECT_EQ(players.Word(0, player_field::kDaysAway), PlayerRecord::Decode(PatternedBytes(0)).DaysAway);
  // Before any record has moved, Pieces already spell out the kept records in order.
  EXPECT_EQ(joined(players.Pieces()), expected({0, 3, 4, 6}));
  // Looking at a player does the removal; the bytes stay the same.
  EXPECT_EQ(players.Word(1, player_field::kDaysAway), PlayerRecord::Decode(PatternedBytes(3)).DaysAway);
  // After looking at player 1 settled the removal, Pieces and Bytes still give the same kept
  // records.
  EXPECT_EQ(joined(players.Pieces()), expected({0, 3, 4, 6}));
  const std::span<const std::uint8_t> whole = players.Bytes();
  EXPECT_EQ(std::vector<std::uint8_t>(whole.begin(), whole.end()), expected({0, 3, 4, 6}));

  PlayerFileBytes none(file, "PLAYER.DAT");
  // An empty removal list keeps every record, so the pieces join up to the original file.
  none.RemovePlayers({});
  EXPECT_EQ(joined(none.Pieces()), file);
}

// NewPlayerHeader(2, 14) sets only the low bytes of Weather (byte 36) and DayStamp (byte 76). The
// name's length byte, the roll-over flag at byte 72 and every other byte stay 0.
TEST(PlayerFile, NewHeaderIsZeroButForWeatherAndDay) {
  PlayerRecordBytes expected{};
  expected[36] = 2;
  expected[76] = 14;
  EXPECT_EQ(NewPlayerHeader(2, 14).Encode(), expected);
}

}  // namespace
}  // namespace mirelund
