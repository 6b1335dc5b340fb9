/*
 * Turns surface, bottom and depth codes into the glyphs the lake views draw. Each function first
 * answers the land code with a land glyph, then looks the code up in its table, and gives
 * kUnknownCodeGlyph for a code past the range it accepts. Surfaces and bottoms share one table,
 * and depths have their own.
 */
#include "common/cell_glyphs.h"

#include <array>

#include "common/lake_map.h"

namespace mirelund {

namespace {

constexpr CellGlyph kLandCoverGlyph{219, 219, colour::kGreen};

// Surface covers and the bottoms of the same number share their look.
constexpr std::array<CellGlyph, 8> kCoverGlyphs = {{
    {' ', ' ', kKeepColour},
    {236, 236, colour::kGreen},
    {176, 176, colour::kGreen},
    {24, 24, colour::kBrown},
    {203, 202, colour::kBrown},
    {15, 15, colour::kLightGrey},
    {249, 249, colour::kLightGrey},
    {254, 254, colour::kLightGrey},
}};

// The two characters of a depth code spell its depth: code 2 shows "15" and code 7 shows "40".
constexpr std::array<CellGlyph, 8> kDepthGlyphs = {{
    {' ', '5', colour::kLightGrey},
    {'1', '0', colour::kWhite},
    {'1', '5', colour::kLightCyan},
    {'2', '0', colour::kCyan},
    {'2', '5', colour::kLightBlue},
    {'3', '0', colour::kBlue},
    {'3', '5', colour::kLightGreen},
    {'4', '0', colour::kGreen},
}};

}  // namespace

CellGlyph SurfaceGlyph(unsigned surfaceCode) {
  if (surfaceCode == kLandCode) return kLandCoverGlyph;
  // Surface codes 6 and 7 have entries in kCoverGlyphs but still show as unknown here. Only bottom
  // codes reach those two entries.
  return surfaceCode <= 5 ? kCoverGlyphs[surfaceCode] : kUnknownCodeGlyph;
}

CellGlyph BottomGlyph(unsigned bottomCode) {
  if (bottomCode == kLandCode) return kLandCoverGlyph;
  return bottomCode < kCoverGlyphs.size() ? kCoverGlyphs[bottomCode] : kUnknownCodeGlyph;
}

CellGlyph DepthGlyph(unsigned depthCode) {
  if (depthCode == kLandCode) return CellGlyph{177, 177, colour::kGreen};
  return depthCode < kDepthGlyphs.size() ? kDepthGlyphs[depthCode] : kUnknownCodeGlyph;
}

}  // namespace mirelund
