// A console backend without a terminal, for tests: keys come from a queue, and the screen
// is whatever the console drew.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "console/console_backend.h"
#include "console/terminal_encoding.h"

namespace mirelund {

// Thrown when a program waits for a key that the test never queued, so that a test which
// would hang fails instead.
class NoMoreKeys : public std::runtime_error {
 public:
  NoMoreKeys() : std::runtime_error("the test queued no further key") {}
};

// Keys are pressed one after another, as by a person who watches the screen: each arrives
// only once the program waits for a key and has none left. Keys typed ahead arrive together
// with the key before them, as they would while a program is busy.
class HeadlessConsole : public ConsoleBackend {
 public:
  // Queues ordinary characters, each byte as one key press.
  void TypeKeys(std::string_view keys);
  // Queues an extended key: 0, then the scan code.
  void TypeExtendedKey(std::uint8_t scanCode);
  // Queues characters that arrive together with the key press queued last.
  void TypeAhead(std::string_view keys);
  // Queues what a terminal sends, as one arrival: key sequences and mouse reports decoded
  // as the real terminal decodes them.
  void SendTerminalBytes(std::string_view bytes, TerminalEncoding encoding = TerminalEncoding::Utf8);
  std::size_t KeysLeft() const;

  void Present(const TextScreen& screen, CursorPlacement cursor) override;
  std::uint8_t ReadKey() override;
  bool KeyWaiting() override { return !arrived_.empty(); }
  std::optional<MouseEvent> LastMouseEvent() const override { return lastMouseEvent_; }
  void Bell() override { ++bells_; }
  void Sleep(std::chrono::milliseconds duration) override { slept_ += duration; }

  // What the last presentation showed.
  const TextScreen& Shown() const { return shown_; }
  CursorPlacement ShownCursor() const { return shownCursor_; }
  int Bells() const { return bells_; }
  std::chrono::milliseconds Slept() const { return slept_; }

 private:
  struct Key {
    std::uint8_t byte;
    std::optional<MouseEvent> mouse;  // of a pointer event's scan code
  };
  std::deque<std::deque<Key>> presses_;  // not yet arrived
  std::deque<Key> arrived_;
  std::optional<MouseEvent> lastMouseEvent_;
  TextScreen shown_;
  CursorPlacement shownCursor_;
  int bells_ = 0;
  std::chrono::milliseconds slept_{0};
};

}  // namespace mirelund
