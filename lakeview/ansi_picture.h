// The lake as an ANSI picture in code page 437, for callers to see as a bulletin: the lake
// editor's glyphs and colours, lines of at most 79 columns ending in CR LF, the attributes
// reset at the end.
//
// Under a title line come two maps of one character per cell, each with its legend to the
// right: the cover map (the cover glyph of each cell in its colour, on a background of the
// depth: cyan to 15 feet, blue to 30, black below; the boat start) and the fish map (how many
// fish are in each cell, 1 to 9 or + for more, in the colour of the cell's most numerous
// species; water without fish as a dot in the depth's colour).
#pragma once

#include <string>

#include "lakeview/lake_picture.h"

namespace mirelund {

constexpr int kAnsiWidestLine = 79;

std::string AnsiPicture(const LakePicture& picture);

// The console colour a species' count is shown in: the species present in the lake take the
// colours of a fixed list in species order, so no two of one lake share a colour.
int AnsiSpeciesColour(const FishCounts& counts, int species);

}  // namespace mirelund
