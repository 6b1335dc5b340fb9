#include "lakeedit/cell_edit.h"

#include <gtest/gtest.h>

namespace mirelund {
namespace {

TEST(ApplyCommandKey, EachModeChangesOnlyItsCodes) {
  struct Case {
    InsertMode mode;
    std::uint8_t key;
    std::uint16_t before;
    std::uint16_t after;
  } cases[] = {
      // Surface: the cover and the bottom of the same number; depth and rating kept.
      {InsertMode::Surface, 'E', 0x5012, 0x5442},
      {InsertMode::Surface, 'A', 0x5442, 0x5002},
      {InsertMode::Surface, 'B', 0xFFFF, 0xF11F},
      {InsertMode::Surface, 'G', 0x5012, 0x5012},  // no seventh surface cover
      {InsertMode::Surface, kNoKey, 0x5442, 0x5442},
      // Depth: only the depth code, on land too.
      {InsertMode::Depth, 'D', 0xFFFF, 0xFFF3},
      {InsertMode::Depth, 'H', 0x5442, 0x5447},
      {InsertMode::Depth, 'I', 0x5442, 0x5442},
      // Submerged: the bottom, and the surface cleared whatever the key.
      {InsertMode::Submerged, 'G', 0x5442, 0x5062},
      {InsertMode::Submerged, kNoKey, 0x3110, 0x3010},  // lily pads lose the pads, keep the stems
      {InsertMode::Submerged, 'Q', 0x3552, 0x3052},
      {InsertMode::Submerged, 'A', 0xFFFF, 0xF00F},
      // X and Z in every mode.
      {InsertMode::Surface, 'X', 0x5442, 0xFFFF},
      {InsertMode::Depth, 'X', 0x0000, 0xFFFF},
      {InsertMode::Submerged, 'X', 0x5442, 0xFFFF},
      {InsertMode::Depth, 'Z', 0xFFFF, 0xF000},
      {InsertMode::Surface, 'Z', 0x8763, 0x8000},
      {InsertMode::Submerged, 'Z', 0x8763, 0x8000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyCommandKey(c.mode, c.key, c.before), c.after)
        << "mode " << static_cast<int>(c.mode) << " key " << static_cast<int>(c.key) << " on " << std::hex << c.before;
  }
}

}  // namespace
}  // namespace mirelund
