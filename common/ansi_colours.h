// The PC's colours on an ANSI terminal: the PC numbers its eight base colours black, blue,
// green, cyan, red, magenta, brown, light grey; ANSI numbers the same colours 0, 4, 2, 6, 1,
// 5, 3, 7. The bright half (8..15) is the same order again.
#pragma once

#include <array>

namespace mirelund {

constexpr int AnsiColourNumber(int pcColour) {
  constexpr std::array<int, 8> kAnsiNumber = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsiNumber[static_cast<std::size_t>(pcColour & 7)];
}

}  // namespace mirelund
