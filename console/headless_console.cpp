/*
 * Feeds a test's queued key presses to the program one arrival at a time and records what the
 * program drew, how often it rang and how long it slept. Each queuing method appends an arrival, a
 * deque of keys, to presses_. ReadKey moves the front arrival into arrived_ only once arrived_ is
 * empty, so KeyWaiting sees only the rest of the current arrival. SendTerminalBytes decodes
 * through a fresh KeyDecoder and keeps each key's pointer event.
 */
#include "console/headless_console.h"

#include "console/key_decoder.h"

namespace mirelund {

void HeadlessConsole::TypeKeys(std::string_view keys) {
  for (const char key : keys) presses_.push_back({{static_cast<std::uint8_t>(key), std::nullopt}});
}

void HeadlessConsole::TypeExtendedKey(std::uint8_t scanCode) {
  presses_.push_back({{0, std::nullopt}, {scanCode, std::nullopt}});
}

void HeadlessConsole::TypeAhead(std::string_view keys) {
  // With no arrival queued, the typed-ahead keys form a new arrival of their own.
  if (presses_.empty()) presses_.emplace_back();
  for (const char key : keys) presses_.back().push_back({static_cast<std::uint8_t>(key), std::nullopt});
}

void HeadlessConsole::SendTerminalBytes(std::string_view bytes, TerminalEncoding encoding) {
  KeyDecoder decoder(encoding);
  decoder.Feed(std::string(bytes));
  // A trailing lone Escape or unfinished sequence is settled at once, as if the terminal's wait
  // had passed.
  if (decoder.Pending()) decoder.TimedOut();
  std::deque<Key> arrival;
  while (decoder.HasKey()) {
    const std::uint8_t key = decoder.NextKey();
    arrival.push_back({key, decoder.LastMouseEvent()});
  }
  presses_.push_back(std::move(arrival));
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
  const Key key = arrived_.front();
  arrived_.pop_front();
  lastMouseEvent_ = key.mouse;
  return key.byte;
}

}  // namespace mirelund
