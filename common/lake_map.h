// The lake map record: a lake's type, boat start, name and its 30 x 40 cells.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/pascal_text.h"

namespace mirelund {

constexpr int kMapRows = 30;
constexpr int kMapColumns = 40;
constexpr int kCellCount = kMapRows * kMapColumns;  // cell indexes 1..1200
constexpr std::size_t kLakeMapRecordSize = 2430;
constexpr std::uint16_t kLandCell = 0xFFFF;
constexpr unsigned kLandCode = 15;

// The four 4-bit codes of a cell word.
constexpr unsigned DepthCode(std::uint16_t cell) { return cell & 0xFu; }
constexpr unsigned BottomCode(std::uint16_t cell) { return (cell >> 4) & 0xFu; }
constexpr unsigned SurfaceCode(std::uint16_t cell) { return (cell >> 8) & 0xFu; }
constexpr unsigned CoverRating(std::uint16_t cell) { return (cell >> 12) & 0xFu; }
constexpr std::uint16_t MakeCell(unsigned depth, unsigned bottom, unsigned surface, unsigned cover) {
  return static_cast<std::uint16_t>((depth & 0xF) | (bottom & 0xF) << 4 | (surface & 0xF) << 8 |
                                    (cover & 0xF) << 12);
}
// The depth in feet of a depth code: (code + 1) x 5.
constexpr unsigned DepthOfCode(unsigned depthCode) { return (depthCode + 1) * 5; }

constexpr int CellIndex(int row, int column) { return (row - 1) * kMapColumns + column; }
constexpr int RowOfCell(int cellIndex) { return (cellIndex - 1) / kMapColumns + 1; }
constexpr int ColumnOfCell(int cellIndex) { return (cellIndex - 1) % kMapColumns + 1; }
constexpr bool IsCellIndex(int cellIndex) { return cellIndex >= 1 && cellIndex <= kCellCount; }
// The outer ring of the map: rows 1 and 30, columns 1 and 40, land in every lake made anew.
constexpr bool IsOuterRing(int row, int column) {
  return row == 1 || row == kMapRows || column == 1 || column == kMapColumns;
}

using LakeMapBytes = std::array<std::uint8_t, kLakeMapRecordSize>;

struct LakeMapRecord {
  std::uint16_t lakeType = 1;
  std::uint16_t boatStart = 42;
  PascalText<25> lakeName;
  std::array<std::uint16_t, kCellCount> cells{};  // cells[k - 1] is cell index k

  // The word of cell index k; an index outside 1..1200 reads as land.
  std::uint16_t Cell(int cellIndex) const {
    return IsCellIndex(cellIndex) ? cells[static_cast<std::size_t>(cellIndex - 1)] : kLandCell;
  }
  std::uint16_t& CellAt(int row, int column) {
    return cells[static_cast<std::size_t>(CellIndex(row, column) - 1)];
  }
  std::uint16_t CellAt(int row, int column) const { return Cell(CellIndex(row, column)); }

  static LakeMapRecord Decode(const LakeMapBytes& bytes);
  LakeMapBytes Encode() const;

  // A new lake as the editor creates it: land ring, open water of depth 5 inside.
  static LakeMapRecord NewLake();

  bool operator==(const LakeMapRecord&) const = default;
};

}  // namespace mirelund
