/*
 * Converts a lake map record to and from its fixed 2430-byte layout and builds the editor's
 * default lake. The layout is the type word at 0, the boat start at 2, the 26-byte name field at
 * 4, then 1200 cell words from 30.
 */
#include "common/lake_map.h"

#include "common/bytes.h"

namespace mirelund {

namespace {
constexpr std::size_t kNameOffset = 4;
constexpr std::size_t kCellsOffset = 30;
// The name field ends at 4 + 26 = 30, and the cells end at 30 + 2 x 1200 = 2430, so every byte of
// the record belongs to one field.
static_assert(kCellsOffset + 2 * kCellCount == kLakeMapRecordSize);
}  // namespace

LakeMapRecord LakeMapRecord::Decode(const LakeMapBytes& bytes) {
  LakeMapRecord lake;
  lake.lakeType = ReadWord(bytes, 0);
  lake.boatStart = ReadWord(bytes, 2);
  lake.lakeName = PascalText<25>::Decode(std::span(bytes).subspan(kNameOffset));
  for (std::size_t k = 0; k < lake.cells.size(); ++k) {
    lake.cells[k] = ReadWord(bytes, kCellsOffset + 2 * k);
  }
  return lake;
}

LakeMapBytes LakeMapRecord::Encode() const {
  LakeMapBytes bytes{};
  WriteWord(bytes, 0, lakeType);
  WriteWord(bytes, 2, boatStart);
  lakeName.Encode(std::span(bytes).subspan(kNameOffset));
  for (std::size_t k = 0; k < cells.size(); ++k) {
    WriteWord(bytes, kCellsOffset + 2 * k, cells[k]);
  }
  return bytes;
}

LakeMapRecord LakeMapRecord::NewLake() {
  LakeMapRecord lake;
  lake.lakeType = 1;
  // CellIndex(2, 2) = (2 - 1) x 40 + 2 = 42, the first cell inside the land ring.
  lake.boatStart = static_cast<std::uint16_t>(CellIndex(2, 2));
  lake.lakeName.SetText("Lake No Name");
  for (int row = 1; row <= kMapRows; ++row) {
    for (int column = 1; column <= kMapColumns; ++column) {
      lake.CellAt(row, column) = IsOuterRing(row, column) ? kLandCell : 0;
    }
  }
  return lake;
}

}  // namespace mirelund
