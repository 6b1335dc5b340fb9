// The lake as a PNG picture, drawn with Cairo: the map of 30 x 40 cells, row and column
// numbers around it, and the legend to its right.
#pragma once

#include <cstdint>
#include <vector>

#include "lakeview/lake_picture.h"

namespace mirelund {

// The picture's geometry, in pixels. Cell (row, column) has its top left corner at
// (kMapLeft + (column - 1) * kCellPixels, kMapTop + (row - 1) * kCellPixels).
constexpr int kCellPixels = 24;
constexpr int kMapLeft = 30;
constexpr int kMapTop = 26;
constexpr int kLegendLeft = kMapLeft + kMapColumns * kCellPixels + 20;
constexpr int kPictureWidth = kLegendLeft + 290;
constexpr int kPictureHeight = kMapTop + kMapRows * kCellPixels + 14;

// The PNG file's bytes, with the legend's facts (PictureFacts) and the geometry above as its
// text entries. The legend's words need a font; without one the picture has everything else.
// A failure of Cairo throws IoError naming `pictureName`.
std::vector<std::uint8_t> PngPicture(const LakePicture& picture, const std::string& pictureName);

}  // namespace mirelund
