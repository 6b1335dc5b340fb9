// What the terminal's mouse reports: a button pressed or let go, the pointer moved with a
// button held, or the wheel turned, at a cell of the screen.
#pragma once

#include <cstdint>

namespace mirelund {

enum class MouseAction : std::uint8_t { Press, Release, Motion, WheelUp, WheelDown };

struct MouseEvent {
  MouseAction action = MouseAction::Press;
  int button = 0;  // 0 left, 1 middle, 2 right (for press, release and motion)
  int column = 1;  // 1-based screen column
  int row = 1;     // 1-based screen row

  bool operator==(const MouseEvent&) const = default;
};

}  // namespace mirelund
