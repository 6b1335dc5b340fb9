// What the console needs of the thing that shows its screen and delivers its keys: a real
// terminal, or a queue of keys in tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "console/mouse_event.h"
#include "console/text_screen.h"

namespace mirelund {

// Where the console's cursor stands (0-based screen position) and whether it shows.
struct CursorPlacement {
  int column = 0;
  int row = 0;
  bool visible = true;

  bool operator==(const CursorPlacement&) const = default;
};

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  // Brings what the user sees up to date with the screen. The console calls it before
  // every wait (for a key or a delay), so the picture is current whenever time passes.
  virtual void Present(const TextScreen& screen, CursorPlacement cursor) = 0;

  // The next byte of the PC's keyboard: a character, or 0 followed by a scan code for a
  // cursor, function or editing key. Blocks until there is one.
  virtual std::uint8_t ReadKey() = 0;
  // Whether ReadKey would return at once.
  virtual bool KeyWaiting() = 0;
  // A pointer event arrives as 0 and then scan::kMouse; once ReadKey has given that scan
  // code, this is the event. Empty after any other key.
  virtual std::optional<MouseEvent> LastMouseEvent() const { return std::nullopt; }

  // The speaker: a terminal has only its bell.
  virtual void Bell() = 0;
  virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

}  // namespace mirelund
