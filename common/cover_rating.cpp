#include "common/cover_rating.h"

#include <array>

namespace mirelund {

namespace {

constexpr int kInnerRows = kMapRows - 2;
constexpr int kInnerColumns = kMapColumns - 2;

template <typename Visit>
void ForEachInnerCell(Visit visit) {
  for (int row = 2; row <= kMapRows - 1; ++row) {
    for (int column = 2; column <= kMapColumns - 1; ++column) {
      visit(row, column);
    }
  }
}

template <typename Visit>
void ForEachInBlock(int row, int column, Visit visit) {
  for (int r = row - 1; r <= row + 1; ++r) {
    for (int c = column - 1; c <= column + 1; ++c) {
      visit(r, c);
    }
  }
}

}  // namespace

void ComputeCoverRatings(LakeMapRecord& lake) {
  // Depth contrast: 10 less one for every water cell of the 3 x 3 block of another depth.
  ForEachInnerCell([&](int row, int column) {
    std::uint16_t& cell = lake.CellAt(row, column);
    if (IsLandCell(cell)) {
      cell = kLandCell;
      return;
    }
    unsigned contrast = 10;
    ForEachInBlock(row, column, [&](int r, int c) {
      const std::uint16_t other = lake.CellAt(r, c);
      if (DepthCode(other) != DepthCode(cell) && !IsLandCell(other)) --contrast;
    });
    cell = WithCoverRating(cell, contrast);
  });

  // Averaging over the block, land counting as 8; the map is not written until all are done.
  std::array<std::array<unsigned, kInnerColumns>, kInnerRows> average{};
  ForEachInnerCell([&](int row, int column) {
    if (IsLandCell(lake.CellAt(row, column))) return;
    unsigned sum = 0;
    ForEachInBlock(row, column, [&](int r, int c) {
      const std::uint16_t other = lake.CellAt(r, c);
      sum += IsLandCell(other) ? 8 : CoverRating(other);
    });
    average[row - 2][column - 2] = sum / 9;
  });
  ForEachInnerCell([&](int row, int column) {
    std::uint16_t& cell = lake.CellAt(row, column);
    if (!IsLandCell(cell)) cell = WithCoverRating(cell, average[row - 2][column - 2]);
  });
}

}  // namespace mirelund
