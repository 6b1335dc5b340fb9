// What a letter key does to the cell under the cursor, by insert mode.
#pragma once

#include <cstdint>

namespace mirelund {

enum class InsertMode { Surface, Submerged, Depth };

// No key: the command key after a cursor or function key. In submerged mode even that
// clears the surface of the cell under the cursor.
constexpr std::uint8_t kNoKey = 0;

// The cell word after `key` (already in upper case) in `mode`, then X (land) and Z (open
// water, clear bottom, depth 5, rating kept) whatever the mode.
std::uint16_t ApplyCommandKey(InsertMode mode, std::uint8_t key, std::uint16_t cell);

}  // namespace mirelund
