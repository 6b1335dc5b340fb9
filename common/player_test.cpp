#include "common/player.h"

#include <gtest/gtest.h>

#include "common/io_error.h"
#include "tests/support/expect_io_error.h"

namespace mirelund {
namespace {

PlayerRecordBytes PatternedBytes(std::uint8_t seed) {
  PlayerRecordBytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}

TEST(PlayerRecord, EveryByteSurvivesDecodeAndEncode) {
  for (std::uint8_t seed : {0, 1, 200}) {
    const PlayerRecordBytes bytes = PatternedBytes(seed);
    EXPECT_EQ(PlayerRecord::Decode(bytes).Encode(), bytes);
  }
}

TEST(PlayerRecord, FieldsSitAtTheirBytes) {
  PlayerRecordBytes bytes{};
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
  EXPECT_EQ(record.WeekTally1, 0x0201);
  EXPECT_EQ(record.WeekTally2, 0x0403);
  EXPECT_EQ(record.RolloverFlag, 255);
  EXPECT_EQ(record.DaysAway, 31);
  EXPECT_EQ(record.DayStamp, 65535);
}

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
  const auto records = DecodePlayerFile(bytes, "PLAYER.DAT");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(EncodePlayerFile(records), bytes);

  for (std::size_t size : {std::size_t{0}, std::size_t{77}, std::size_t{79}, std::size_t{155}}) {
    SCOPED_TRACE(size);
    ExpectIoError([&] { DecodePlayerFile(std::span(bytes).first(size), "player.dat"); }, kErrorShortRead, "player.dat");
  }
}

TEST(PlayerFile, NewHeaderIsZeroButForWeatherAndDay) {
  PlayerRecordBytes expected{};
  expected[36] = 2;
  expected[76] = 14;
  EXPECT_EQ(NewPlayerHeader(2, 14).Encode(), expected);
}

}  // namespace
}  // namespace mirelund
