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

// A cell word holds four 4-bit codes, from the lowest bits up: the depth, the bottom, the
// surface cover and the cover rating. A depth code of 15 is land; a whole land cell has all
// four codes 15. Every program reads and changes cells through these alone.
constexpr unsigned kDepthShift = 0;
constexpr unsigned kBottomShift = 4;
constexpr unsigned kSurfaceShift = 8;
constexpr unsigned kRatingShift = 12;
constexpr unsigned CellCode(std::uint16_t cell, unsigned shift) { return (cell >> shift) & 0xFu; }
constexpr std::uint16_t WithCellCode(std::uint16_t cell, unsigned shift, unsigned code) {
  return static_cast<std::uint16_t>((cell & ~(0xFu << shift)) | (code & 0xFu) << shift);
}

constexpr unsigned DepthCode(std::uint16_t cell) { return CellCode(cell, kDepthShift); }
constexpr unsigned BottomCode(std::uint16_t cell) { return CellCode(cell, kBottomShift); }
constexpr unsigned SurfaceCode(std::uint16_t cell) { return CellCode(cell, kSurfaceShift); }
constexpr unsigned CoverRating(std::uint16_t cell) { return CellCode(cell, kRatingShift); }
constexpr std::uint16_t WithDepthCode(std::uint16_t cell, unsigned code) { return WithCellCode(cell, kDepthShift, code); }
constexpr std::uint16_t WithBottomCode(std::uint16_t cell, unsigned code) { return WithCellCode(cell, kBottomShift, code); }
constexpr std::uint16_t WithSurfaceCode(std::uint16_t cell, unsigned code) { return WithCellCode(cell, kSurfaceShift, code); }
constexpr std::uint16_t WithCoverRating(std::uint16_t cell, unsigned rating) { return WithCellCode(cell, kRatingShift, rating); }
constexpr std::uint16_t MakeCell(unsigned depth, unsigned bottom, unsigned surface, unsigned cover) {
  return WithCoverRating(WithSurfaceCode(WithBottomCode(WithDepthCode(0, depth), bottom), surface), cover);
}
// Land by its depth code, whatever the other codes say (as every program has read it).
constexpr bool IsLandCell(std::uint16_t cell) { return DepthCode(cell) == kLandCode; }
constexpr bool IsWaterCell(std::uint16_t cell) { return !IsLandCell(cell); }
static_assert(MakeCell(kLandCode, kLandCode, kLandCode, kLandCode) == kLandCell);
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
