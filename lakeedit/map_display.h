// How the editor describes and draws a cell; its glyphs and colours are in common/cell_glyphs.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/cell_glyphs.h"
#include "console/crt.h"

namespace mirelund {

// Where the edit screen's two windows of cells around the cursor stand: 15 cells of two
// columns from screen column 50, 9 rows around screen row 7 (the surface or bottom) and 19
// (the depth).
constexpr int kCellWindowColumn = 50;
constexpr int kCellWindowHalfWidth = 7;
constexpr int kCellWindowHalfHeight = 4;
constexpr int kUpperCellWindowRow = 7;
constexpr int kLowerCellWindowRow = 19;

// The descriptions of the cell under the cursor: 15 characters for the surface, 16 for the
// bottom, and the depth label ("Land", or the depth and a foot mark).
std::string SurfaceDescription(unsigned surfaceCode);
std::string BottomDescription(unsigned bottomCode);
std::string DepthLabel(unsigned depthCode);

// Text in a colour, at the cursor or at a place on the screen.
void WriteIn(Crt& crt, int textColour, std::string_view text);
void WriteAtIn(Crt& crt, int column, int row, int textColour, std::string_view text);

}  // namespace mirelund
