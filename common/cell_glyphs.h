// How a lake cell looks on the PC's text screen: two code page 437 characters and a console
// colour per surface, bottom or depth code. The lake editor draws its views with these, and
// lakeview's ANSI picture shows the lake the same way.
#pragma once

#include <cstdint>

namespace mirelund {

// Console colours by number.
namespace colour {
constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kBrown = 6, kLightGrey = 7, kDarkGrey = 8,
              kLightBlue = 9, kLightGreen = 10, kLightCyan = 11, kLightRed = 12, kYellow = 14, kWhite = 15;
}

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

CellGlyph SurfaceGlyph(unsigned surfaceCode);
CellGlyph BottomGlyph(unsigned bottomCode);
CellGlyph DepthGlyph(unsigned depthCode);

}  // namespace mirelund
