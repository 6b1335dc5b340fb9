#include "common/lake_map.h"

#include <gtest/gtest.h>

namespace mirelund {
namespace {

TEST(LakeMapRecord, NewLakeHasTheEditorsDefaultBytes) {
  const LakeMapBytes bytes = LakeMapRecord::NewLake().Encode();
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[2], 42);
  EXPECT_EQ(bytes[3], 0);
  EXPECT_EQ(bytes[4], 12);
  EXPECT_EQ(std::string(bytes.begin() + 5, bytes.begin() + 17), "Lake No Name");
  for (int row = 1; row <= 30; ++row) {
    for (int column = 1; column <= 40; ++column) {
      const std::size_t offset = 28 + 2 * CellIndex(row, column);
      const bool ring = row == 1 || row == 30 || column == 1 || column == 40;
      EXPECT_EQ(bytes[offset] | bytes[offset + 1] << 8, ring ? 0xFFFF : 0) << row << "," << column;
    }
  }
}

TEST(LakeMapRecord, DecodeEncodeKeepsEveryByteAndPlacesCellsByIndex) {
  LakeMapBytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  bytes[4] = 200;  // a length byte beyond the field is kept, not trusted
  const LakeMapRecord lake = LakeMapRecord::Decode(bytes);
  EXPECT_EQ(lake.Encode(), bytes);
  EXPECT_EQ(lake.lakeName.Length(), 25u);
  EXPECT_EQ(lake.CellAt(2, 2), bytes[112] | bytes[113] << 8);
  EXPECT_EQ(lake.Cell(0), kLandCell);
  EXPECT_EQ(lake.Cell(1201), kLandCell);
}

// The cell word as the game stores it: depth in the lowest four bits, then bottom, surface
// and cover rating; each change touches its own four bits alone.
TEST(CellWord, CodesSitInTheirOwnFourBits) {
  constexpr std::uint16_t cell = 0xA5C3;  // rating 10, surface 5, bottom 12, depth 3
  EXPECT_EQ(DepthCode(cell), 3u);
  EXPECT_EQ(BottomCode(cell), 12u);
  EXPECT_EQ(SurfaceCode(cell), 5u);
  EXPECT_EQ(CoverRating(cell), 10u);
  EXPECT_EQ(MakeCell(3, 12, 5, 10), cell);
  const struct {
    std::uint16_t changed;
    std::uint16_t expected;
  } changes[] = {
      {WithDepthCode(cell, 7), 0xA5C7},
      {WithBottomCode(cell, 1), 0xA513},
      {WithSurfaceCode(cell, 0), 0xA0C3},
      {WithCoverRating(cell, 15), 0xF5C3},
      {WithDepthCode(cell, 0x13), 0xA5C3},  // only the low four bits of a code are taken
  };
  for (const auto& change : changes) EXPECT_EQ(change.changed, change.expected);
  EXPECT_TRUE(IsLandCell(0x000F));
  EXPECT_TRUE(IsLandCell(kLandCell));
  EXPECT_TRUE(IsWaterCell(0xFFF7));  // land in every code but the depth is water
}

}  // namespace
}  // namespace mirelund
