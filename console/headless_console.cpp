#include "console/headless_console.h"

namespace mirelund {

void HeadlessConsole::TypeKeys(std::string_view keys) {
  for (const char key : keys) presses_.push_back({static_cast<std::uint8_t>(key)});
}

void HeadlessConsole::TypeExtendedKey(std::uint8_t scanCode) { presses_.push_back({0, scanCode}); }

void HeadlessConsole::TypeAhead(std::string_view keys) {
  if (presses_.empty()) presses_.emplace_back();
  for (const char key : keys) presses_.back().push_back(static_cast<std::uint8_t>(key));
}

std::size_t HeadlessConsole::KeysLeft() const {
  std::size_t left = arrived_.size();
  for (const auto& press : presses_) left += press.size();
  return left;
}

void HeadlessConsole::Present(const TextScreen& screen, CursorPlacement cursor) {
  shown_ = screen;
  shownCursor_ = cursor;
}

std::uint8_t HeadlessConsole::ReadKey() {
  while (arrived_.empty()) {
    if (presses_.empty()) throw NoMoreKeys();
    arrived_ = std::move(presses_.front());
    presses_.pop_front();
  }
  const std::uint8_t key = arrived_.front();
  arrived_.pop_front();
  return key;
}

}  // namespace mirelund
