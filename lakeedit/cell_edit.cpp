#include "lakeedit/cell_edit.h"

#include "common/lake_map.h"

namespace mirelund {

namespace {

bool InRange(std::uint8_t key, char first, char last) { return key >= first && key <= last; }

std::uint16_t ApplyModeKey(InsertMode mode, std::uint8_t key, std::uint16_t cell) {
  const unsigned n = static_cast<unsigned>(key - 'A');
  switch (mode) {
    case InsertMode::Depth:
      // On a land cell too: 0xFFFF becomes 0xFFF0..0xFFF7, water once the lake is saved.
      if (InRange(key, 'A', 'H')) cell = WithDepthCode(cell, n);
      return cell;
    case InsertMode::Surface:
      // Each surface cover stands on the bottom of the same number; open water on a clear one.
      if (InRange(key, 'A', 'F')) cell = WithBottomCode(WithSurfaceCode(cell, n), n);
      return cell;
    case InsertMode::Submerged:
      if (InRange(key, 'A', 'H')) cell = WithBottomCode(cell, n);
      // Whatever the key, the cell under the cursor loses its surface cover in this mode.
      return WithSurfaceCode(cell, 0);
  }
  return cell;
}

}  // namespace

std::uint16_t ApplyCommandKey(InsertMode mode, std::uint8_t key, std::uint16_t cell) {
  cell = ApplyModeKey(mode, key, cell);
  if (key == 'X') cell = kLandCell;
  if (key == 'Z') cell = MakeCell(0, 0, 0, CoverRating(cell));
  return cell;
}

}  // namespace mirelund
