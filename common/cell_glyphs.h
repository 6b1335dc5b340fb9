// How a lake cell looks on the PC's text screen: two code page 437 characters and a console
// colour per surface, bottom or depth code. The lake editor draws its views with these, and
// lakeview's ANSI picture shows the lake the same way.
#pragma once

#include <cstdint>

#include "common/pc_colours.h"

namespace mirelund {

struct CellGlyph {
  std::uint8_t first;
  std::uint8_t second;
  int colour;  // kKeepColour: only the background shows, the colour is left as it was
};
constexpr int kKeepColour = -1;

// A code the editor never writes (surface 6..14, bottom 8..14, depth 8..14) shows as this,
// so a damaged or foreign lake stands out instead of passing for open water.
constexpr CellGlyph kUnknownCodeGlyph{'?', '?', colour::kLightRed};
// A position outside the map.
constexpr CellGlyph kOutsideGlyph{177, 177, colour::kDarkGrey};
// Where the boat starts, on the lake type map and the ANSI picture (in white).
constexpr std::uint8_t kBoatMark = 236;

CellGlyph SurfaceGlyph(unsigned surfaceCode);
CellGlyph BottomGlyph(unsigned bottomCode);
CellGlyph DepthGlyph(unsigned depthCode);

}  // namespace mirelund
