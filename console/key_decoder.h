// Turns the bytes a terminal sends for key presses into the PC's keys: an ordinary
// character, or 0 followed by the scan code of a cursor, function or editing key. It
// knows the sequences of xterm, vt220, the Linux console, rxvt, screen/tmux and ANSI-BBS
// clients, and turns typed UTF-8 into code page 437 where that has the character. The
// mouse reports of xterm (SGR, and the older three-byte form) become pointer events beside
// the keys: 0 and the scan code scan::kMouse, with the event itself from LastMouseEvent.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "common/utf8.h"
#include "console/mouse_event.h"
#include "console/terminal_encoding.h"

namespace mirelund {

class KeyDecoder {
 public:
  explicit KeyDecoder(TerminalEncoding encoding = TerminalEncoding::Utf8) : encoding_(encoding) {}

  void Feed(std::uint8_t byte);
  void Feed(const std::string& bytes) {
    for (const char byte : bytes) Feed(static_cast<std::uint8_t>(byte));
  }

  // A sequence (or a UTF-8 character) has begun and is not complete. The caller waits a
  // short while for its next byte; if none comes, it calls TimedOut.
  bool Pending() const { return state_ != State::Ground; }
  // No more bytes came: an Escape that began nothing is a lone Escape key, and the bytes
  // after it are the keys they were typed as.
  void TimedOut();

  bool HasKey() const { return !keys_.empty(); }
  std::uint8_t NextKey();
  // The pointer event whose scan code NextKey gave last; empty after any other key.
  const std::optional<MouseEvent>& LastMouseEvent() const { return lastMouseEvent_; }

  // Forgets every key not yet taken and any sequence begun.
  void Discard() {
    keys_.clear();
    mouseEvents_.clear();
    state_ = State::Ground;
    parameters_.clear();
    utf8_.Reset();
  }

 private:
  enum class State { Ground, Escape, Csi, CsiDiscard, LinuxFunction, Ss3, Utf8, LegacyMouse };

  // A byte given as a key; `mouse` marks the scan code of a pointer event.
  struct Key {
    std::uint8_t byte;
    bool mouse = false;
  };

  void FeedGround(std::uint8_t byte);
  void FeedUtf8(std::uint8_t byte);
  void FinishCsi(std::uint8_t final);
  void FinishSs3(std::uint8_t final);
  void FinishSgrMouse(bool released);
  void FinishLegacyMouse();
  void EmitMouse(const std::optional<MouseEvent>& event);
  void Emit(std::uint8_t key) { keys_.push_back({key}); }
  void EmitExtended(std::uint8_t scanCode) {
    keys_.push_back({0});
    keys_.push_back({scanCode});
  }

  TerminalEncoding encoding_;
  State state_ = State::Ground;
  std::string parameters_;  // of a sequence in progress
  Utf8Decoder utf8_;  // of a typed character in progress
  std::deque<Key> keys_;
  std::deque<MouseEvent> mouseEvents_;  // one for each pointer event among the keys
  std::optional<MouseEvent> lastMouseEvent_;
};

}  // namespace mirelund
