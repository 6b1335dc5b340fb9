#include "console/headless_console.h"

namespace mirelund {

void HeadlessConsole::TypeKeys(std::string_view keys) {
  for (const char key : keys) keys_.push_back(static_cast<std::uint8_t>(key));
}

void HeadlessConsole::TypeExtendedKey(std::uint8_t scanCode) {
  keys_.push_back(0);
  keys_.push_back(scanCode);
}

void HeadlessConsole::Present(const TextScreen& screen, CursorPlacement cursor) {
  shown_ = screen;
  shownCursor_ = cursor;
  ++presentations_;
}

std::uint8_t HeadlessConsole::ReadKey() {
  if (keys_.empty()) throw NoMoreKeys();
  const std::uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace mirelund
