// Direct writes into the text screen's cells, confined to the console's current window:
// frames with a centred title, runs of text or of one character, and saving and restoring
// the window's cells. These bypass the console's cursor and text attribute, as writes into
// the PC's video memory did. Positions are 1-based within the current window; x, y and
// counts are bytes, so x or y of 0 draw nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/crt.h"

namespace mirelund {

// The eight pieces of a frame: top-left, top edge, top-right, left edge, right edge,
// bottom-left, bottom edge, bottom-right (code page 437 bytes).
using FrameChars = std::array<std::uint8_t, 8>;

constexpr FrameChars kSingleFrame = {218, 196, 191, 179, 179, 192, 196, 217};
constexpr FrameChars kDoubleTopFrame = {213, 205, 184, 179, 179, 212, 205, 190};

// The longest title a frame shows.
constexpr std::size_t kMaxFrameTitle = 63;

// Draws the frame on the window's outermost cells, the title centred in its top edge,
// then shrinks the window by one cell on every side. The inside is not touched.
void DrawFrame(Crt& crt, std::string_view title, const FrameChars& frame, std::uint8_t titleAttr,
               std::uint8_t frameAttr);
// Grows the window by one cell on every side, undoing DrawFrame (never beyond the screen).
void ExpandWindow(Crt& crt);

// Writes the characters of s from (x, y) rightwards, cut at the window's right edge.
void WriteAt(Crt& crt, std::uint8_t x, std::uint8_t y, std::string_view s, std::uint8_t attr);
// Writes count copies of ch from (x, y) rightwards, cut at the window's right edge.
void FillRun(Crt& crt, std::uint8_t x, std::uint8_t y, std::uint8_t count, std::uint8_t ch, std::uint8_t attr);

// Copy every cell of the window, row by row, each cell as its character and then its
// attribute, into or out of the buffer. Only as many cells as the buffer holds are moved.
void SaveWindowArea(const Crt& crt, std::span<std::uint8_t> buffer);
void RestoreWindowArea(Crt& crt, std::span<const std::uint8_t> buffer);

}  // namespace mirelund
