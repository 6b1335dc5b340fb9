// A console backend without a terminal, for tests: keys come from a queue, and the screen
// is whatever the console drew.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string_view>

#include "console/console_backend.h"

namespace mirelund {

// Thrown when a program waits for a key that the test never queued, so that a test which
// would hang fails instead.
class NoMoreKeys : public std::runtime_error {
 public:
  NoMoreKeys() : std::runtime_error("the test queued no further key") {}
};

class HeadlessConsole : public ConsoleBackend {
 public:
  // Queues ordinary characters, each byte as one key.
  void TypeKeys(std::string_view keys);
  // Queues an extended key: 0, then the scan code.
  void TypeExtendedKey(std::uint8_t scanCode);
  std::size_t KeysLeft() const { return keys_.size(); }

  void Present(const TextScreen& screen, CursorPlacement cursor) override;
  std::uint8_t ReadKey() override;
  bool KeyWaiting() override { return !keys_.empty(); }
  void Bell() override { ++bells_; }
  void Sleep(std::chrono::milliseconds duration) override { slept_ += duration; }

  // What the last presentation showed.
  const TextScreen& Shown() const { return shown_; }
  CursorPlacement ShownCursor() const { return shownCursor_; }
  int Presentations() const { return presentations_; }
  int Bells() const { return bells_; }
  std::chrono::milliseconds Slept() const { return slept_; }

 private:
  std::deque<std::uint8_t> keys_;
  TextScreen shown_;
  CursorPlacement shownCursor_;
  int presentations_ = 0;
  int bells_ = 0;
  std::chrono::milliseconds slept_{0};
};

}  // namespace mirelund
