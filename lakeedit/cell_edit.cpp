#include "lakeedit/cell_edit.h"

#include "common/lake_map.h"

namespace mirelund {

namespace {

constexpr std::uint16_t kDepthBits = 0x000F;
constexpr std::uint16_t kBottomBits = 0x00F0;
constexpr std::uint16_t kSurfaceBits = 0x0F00;
constexpr std::uint16_t kRatingBits = 0xF000;

bool InRange(std::uint8_t key, char first, char last) { return key >= first && key <= last; }

std::uint16_t WithBottom(std::uint16_t cell, unsigned code) {
  return static_cast<std::uint16_t>((cell & ~kBottomBits) | (code << 4));
}
std::uint16_t WithSurface(std::uint16_t cell, unsigned code) {
  return static_cast<std::uint16_t>((cell & ~kSurfaceBits) | (code << 8));
}

std::uint16_t ApplyModeKey(InsertMode mode, std::uint8_t key, std::uint16_t cell) {
  const unsigned n = static_cast<unsigned>(key - 'A');
  switch (mode) {
    case InsertMode::Depth:
      // On a land cell too: 0xFFFF becomes 0xFFF0..0xFFF7, water once the lake is saved.
      if (InRange(key, 'A', 'H')) cell = static_cast<std::uint16_t>((cell & ~kDepthBits) | n);
      return cell;
    case InsertMode::Surface:
      // Each surface cover stands on the bottom of the same number; open water on a clear one.
      if (InRange(key, 'A', 'F')) cell = WithBottom(WithSurface(cell, n), n);
      return cell;
    case InsertMode::Submerged:
      if (InRange(key, 'A', 'H')) cell = WithBottom(cell, n);
      // Whatever the key, the cell under the cursor loses its surface cover in this mode.
      return WithSurface(cell, 0);
  }
  return cell;
}

}  // namespace

std::uint16_t ApplyCommandKey(InsertMode mode, std::uint8_t key, std::uint16_t cell) {
  cell = ApplyModeKey(mode, key, cell);
  if (key == 'X') cell = kLandCell;
  if (key == 'Z') cell = static_cast<std::uint16_t>(cell & kRatingBits);
  return cell;
}

}  // namespace mirelund
