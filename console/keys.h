// The PC's keys as the programs read them: an ordinary character, or 0 followed by the scan
// code of an extended key.
#pragma once

#include <cstdint>

namespace mirelund {

// Scan codes of the PC's extended keys: each arrives as the character 0 and then its code.
namespace scan {
constexpr std::uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
                       kF9 = 67, kF10 = 68;
constexpr std::uint8_t kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
                       kPageDown = 81, kInsert = 82, kDelete = 83;
// Keys of the later PC keyboards, which the game never asked for but a terminal may send.
constexpr std::uint8_t kShiftTab = 15, kF11 = 133, kF12 = 134;
// The PC's keyboard had no mouse: a pointer event reaches the programs as an extended key
// whose scan code no key of that keyboard uses.
constexpr std::uint8_t kMouse = 240;
}  // namespace scan

constexpr std::uint8_t kKeyCtrlC = 3;
constexpr std::uint8_t kKeyBackspace = 8;
constexpr std::uint8_t kKeyEnter = 13;
constexpr std::uint8_t kKeyEscape = 27;

}  // namespace mirelund
