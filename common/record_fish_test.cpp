/*
 * Checks where entries sit in score.dat, that a table written back is byte-identical, and that a
 * length byte above 25 reads as 25 characters.
 */
#include "common/record_fish.h"

#include <gtest/gtest.h>

#include "common/weight.h"

namespace mirelund {
namespace {

TEST(RecordFishTable, EntriesSitAtTheirBytes) {
  RecordFishBytes bytes{};
  // Bytes 810-863: species 2, entry 1. Bytes 918-971: species 2, entry 3.
  bytes[810] = 1;
  bytes[811] = 'A';
  bytes[836] = 0x63;  // weight 0x0163: 22 pounds 3 ounces
  bytes[837] = 0x01;
  bytes[838] = 2;
  bytes[839] = 'L';
  bytes[840] = 'k';
  bytes[918] = 1;
  bytes[919] = 'C';
  bytes[12959] = 0xAB;  // last character byte of species 16, entry 15
  const RecordFishTable table = RecordFishTable::Decode(bytes);
  const RecordFishEntry& first = table.Entry(2, 1);
  EXPECT_EQ(first.Name.Text(), "A");
  EXPECT_EQ(WeightPounds(first.Weight), 22u);
  EXPECT_EQ(WeightOunces(first.Weight), 3u);
  EXPECT_EQ(first.Lake.Text(), "Lk");
  EXPECT_TRUE(table.Entry(2, 2).IsOpen());
  EXPECT_EQ(table.Entry(2, 3).Name.Text(), "C");
  // Byte 12959 is the lake field's last byte in the final entry: 15 × 810 + 14 × 54 + 28 + 25 =
  // 12959.
  EXPECT_EQ(table.Entry(16, 15).Lake.raw[25], 0xAB);
  EXPECT_TRUE(table.Entry(1, 1).IsOpen());
}

TEST(RecordFishTable, ReadAndWrittenBackIsByteIdentical) {
  RecordFishBytes bytes{};
  // The pattern i × 13 + i / 256 changes across the whole table, so an entry decoded or written at
  // the wrong offset would change the bytes.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + i / 256);
  EXPECT_EQ(RecordFishTable::Decode(bytes).Encode(), bytes);
}

TEST(RecordFishEntry, LengthByteBeyondTheFieldReadsAtMostTwentyFiveCharacters) {
  std::array<std::uint8_t, kRecordFishEntrySize> bytes{};
  bytes.fill('x');
  // The length bytes 200 and 255 both exceed the field, yet each reads as 25 'x'. A name of
  // nonzero length, even a capped one, makes the entry not open.
  bytes[0] = 200;
  bytes[28] = 255;
  const RecordFishEntry entry = RecordFishEntry::Decode(bytes);
  EXPECT_EQ(entry.Name.Text(), std::string(25, 'x'));
  EXPECT_EQ(entry.Lake.Text(), std::string(25, 'x'));
  EXPECT_FALSE(entry.IsOpen());
}

}  // namespace
}  // namespace mirelund
