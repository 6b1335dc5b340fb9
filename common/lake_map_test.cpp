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

}  // namespace
}  // namespace mirelund
