// The PC's 80 x 25 text screen: a grid of cells, each a code page 437 character and an
// attribute byte (background colour in bits 4-7, foreground colour in bits 0-3). It is the
// one true picture of the screen: the console and the window unit write into it, and the
// terminal backends only ever show it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/pc_colours.h"

namespace mirelund {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

// Light grey on black, the PC's colours after start-up.
constexpr std::uint8_t kDefaultAttribute = Attribute(colour::kLightGrey, colour::kBlack);

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = kDefaultAttribute;

  bool operator==(const Cell&) const = default;
};

class TextScreen {
 public:
  // Columns and rows are 0-based screen positions here.
  static bool Contains(int column, int row) {
    return column >= 0 && column < kScreenColumns && row >= 0 && row < kScreenRows;
  }

  // The cell at a position; positions off the screen read as a blank cell.
  Cell At(int column, int row) const { return Contains(column, row) ? cells_[Index(column, row)] : Cell{}; }

  // Stores a cell; a position off the screen is dropped, so nothing is ever written
  // outside the grid.
  void Set(int column, int row, Cell cell) {
    if (Contains(column, row)) cells_[Index(column, row)] = cell;
  }

  void Fill(Cell cell) { cells_.fill(cell); }

  // A row's characters as code page 437 bytes, all 80 of them (row is 0-based).
  std::string RowBytes(int row) const;
  // A row as UTF-8 text with the trailing spaces removed: what a person reads there.
  std::string RowText(int row) const;

  bool operator==(const TextScreen&) const = default;

 private:
  static int Index(int column, int row) { return row * kScreenColumns + column; }

  std::array<Cell, kScreenColumns * kScreenRows> cells_{};
};

}  // namespace mirelund
