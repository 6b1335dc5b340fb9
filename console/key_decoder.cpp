#include "console/key_decoder.h"

#include <array>
#include <string_view>

#include "common/cp437.h"
#include "console/keys.h"

namespace mirelund {

namespace {

constexpr std::size_t kLongestParameters = 16;

struct LetterKey {
  char final;
  std::uint8_t scanCode;
};

// ESC [ <letter> (and, with modifiers, ESC [ 1 ; m <letter>): xterm, vt220, screen/tmux,
// and the ANSI-BBS clients' own K (End), @ (Insert), V and U (page keys), Z (Shift-Tab).
constexpr std::array<LetterKey, 16> kCsiLetters = {{
    {'A', scan::kUp}, {'B', scan::kDown}, {'C', scan::kRight}, {'D', scan::kLeft},
    {'H', scan::kHome}, {'F', scan::kEnd}, {'K', scan::kEnd}, {'@', scan::kInsert},
    {'L', scan::kInsert}, {'V', scan::kPageUp}, {'U', scan::kPageDown}, {'Z', scan::kShiftTab},
    {'P', scan::kF1}, {'Q', scan::kF2}, {'R', scan::kF3}, {'S', scan::kF4},
}};

// ESC O <letter>: cursor keys in the keypad's application mode, F1-F4 of xterm and vt220.
constexpr std::array<LetterKey, 10> kSs3Letters = {{
    {'A', scan::kUp}, {'B', scan::kDown}, {'C', scan::kRight}, {'D', scan::kLeft},
    {'H', scan::kHome}, {'F', scan::kEnd},
    {'P', scan::kF1}, {'Q', scan::kF2}, {'R', scan::kF3}, {'S', scan::kF4},
}};

struct NumberKey {
  int number;
  std::uint8_t scanCode;
};

// ESC [ <n> ~ (rxvt ends shifted and controlled keys with $ and ^ instead).
constexpr std::array<NumberKey, 20> kCsiNumbers = {{
    {1, scan::kHome}, {2, scan::kInsert}, {3, scan::kDelete}, {4, scan::kEnd},
    {5, scan::kPageUp}, {6, scan::kPageDown}, {7, scan::kHome}, {8, scan::kEnd},
    {11, scan::kF1}, {12, scan::kF2}, {13, scan::kF3}, {14, scan::kF4}, {15, scan::kF5},
    {17, scan::kF6}, {18, scan::kF7}, {19, scan::kF8}, {20, scan::kF9}, {21, scan::kF10},
    {23, scan::kF11}, {24, scan::kF12},
}};

bool IsDigit(std::uint8_t byte) { return byte >= '0' && byte <= '9'; }

// The first parameter of "n;m" as a number, or -1 when there is none.
int FirstParameter(std::string_view parameters) {
  int value = -1;
  for (const char c : parameters) {
    if (c == ';') break;
    if (c < '0' || c > '9') return -1;
    value = (value < 0 ? 0 : value * 10) + (c - '0');
    if (value > 9999) return -1;
  }
  return value;
}

// The parameters of an SGR mouse report after its '<': exactly three numbers.
bool ReadThreeNumbers(std::string_view parameters, int (&numbers)[3]) {
  int count = 0;
  int value = -1;
  for (const char c : parameters) {
    if (c == ';') {
      if (value < 0 || count == 2) return false;
      numbers[count++] = value;
      value = -1;
    } else if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
      if (value > 9999) return false;
    } else {
      return false;
    }
  }
  if (value < 0 || count != 2) return false;
  numbers[2] = value;
  return true;
}

// The button code of a mouse report (xterm): the button in bits 0-1, Shift, Meta and
// Control in bits 2-4 (the PC's keys do not tell them apart), motion in bit 5, the wheel in
// bit 6. Columns and rows count from 1.
std::optional<MouseEvent> MouseFromReport(int code, int column, int row, bool released) {
  if (column < 1 || row < 1) return std::nullopt;
  const int button = code & 3;
  MouseEvent event{MouseAction::Press, button, column, row};
  if ((code & 64) != 0) {
    // Buttons 4 and 5 are the wheel turned up and down; 6 and 7 (sideways) mean nothing here.
    if ((code & 32) != 0 || released || button > 1) return std::nullopt;
    event.action = button == 0 ? MouseAction::WheelUp : MouseAction::WheelDown;
    event.button = 0;
  } else if ((code & 32) != 0) {
    event.action = MouseAction::Motion;
  } else if (released || button == 3) {
    // The older form says only that a button was let go, not which.
    event.action = MouseAction::Release;
  }
  if (event.button == 3) {
    if (event.action == MouseAction::Press) return std::nullopt;
    event.button = 0;
  }
  return event;
}

}  // namespace

std::uint8_t KeyDecoder::NextKey() {
  const Key key = keys_.front();
  keys_.pop_front();
  lastMouseEvent_.reset();
  if (key.mouse) {
    lastMouseEvent_ = mouseEvents_.front();
    mouseEvents_.pop_front();
  }
  return key.byte;
}

void KeyDecoder::EmitMouse(const std::optional<MouseEvent>& event) {
  // A report that says nothing usable (a sideways wheel, a broken number) is dropped whole.
  if (!event) return;
  mouseEvents_.push_back(*event);
  keys_.push_back({0});
  keys_.push_back({scan::kMouse, true});
}

void KeyDecoder::FinishSgrMouse(bool released) {
  int numbers[3] = {};
  if (!ReadThreeNumbers(std::string_view(parameters_).substr(1), numbers)) return;
  EmitMouse(MouseFromReport(numbers[0], numbers[1], numbers[2], released));
}

void KeyDecoder::FinishLegacyMouse() {
  // ESC [ M and three bytes, each its number plus 32.
  const auto number = [&](std::size_t at) { return static_cast<std::uint8_t>(parameters_[at]) - 32; };
  EmitMouse(MouseFromReport(number(0), number(1), number(2), false));
}

void KeyDecoder::Feed(std::uint8_t byte) {
  switch (state_) {
    case State::Ground:
      FeedGround(byte);
      return;
    case State::Escape:
      if (byte == '[') {
        state_ = State::Csi;
        parameters_.clear();
      } else if (byte == 'O') {
        state_ = State::Ss3;
        parameters_.clear();
      } else {
        // An Escape followed by anything else was a lone Escape key.
        Emit(kKeyEscape);
        state_ = State::Ground;
        FeedGround(byte);
      }
      return;
    case State::Csi:
      if (byte == '[' && parameters_.empty()) {
        state_ = State::LinuxFunction;
      } else if (byte == 'M' && parameters_.empty()) {
        state_ = State::LegacyMouse;  // a mouse report of a terminal that knows no SGR form
      } else if ((byte >= 0x30 && byte <= 0x3F) || (byte >= 0x20 && byte <= 0x2F && byte != '$')) {
        parameters_ += static_cast<char>(byte);
        if (parameters_.size() > kLongestParameters) state_ = State::CsiDiscard;
      } else if (byte == '$' || (byte >= 0x40 && byte <= 0x7E)) {
        FinishCsi(byte);
      } else {
        // Not a sequence after all: drop it and take the byte as typed.
        state_ = State::Ground;
        FeedGround(byte);
      }
      return;
    case State::CsiDiscard:
      if (byte >= 0x40 && byte <= 0x7E) state_ = State::Ground;
      return;
    case State::LegacyMouse:
      parameters_ += static_cast<char>(byte);
      if (parameters_.size() == 3) {
        state_ = State::Ground;
        FinishLegacyMouse();
      }
      return;
    case State::LinuxFunction:
      // The Linux console's F1-F5: ESC [ [ A .. E.
      if (byte >= 'A' && byte <= 'E') EmitExtended(static_cast<std::uint8_t>(scan::kF1 + (byte - 'A')));
      state_ = State::Ground;
      return;
    case State::Ss3:
      if ((IsDigit(byte) || byte == ';') && parameters_.size() < kLongestParameters) {
        parameters_ += static_cast<char>(byte);
      } else {
        FinishSs3(byte);
      }
      return;
    case State::Utf8:
      FeedUtf8(byte);
      return;
  }
}

void KeyDecoder::FeedGround(std::uint8_t byte) {
  if (byte == kKeyEscape) {
    state_ = State::Escape;
  } else if (byte == 127) {
    Emit(kKeyBackspace);  // most terminals send DEL for the Backspace key
  } else if (byte < 0x80 || encoding_ == TerminalEncoding::Cp437) {
    Emit(byte);
  } else {
    state_ = State::Utf8;
    utf8_.Reset();
    FeedUtf8(byte);
  }
}

void KeyDecoder::FeedUtf8(std::uint8_t byte) {
  switch (utf8_.Feed(byte)) {
    case Utf8Decoder::Step::More:
      return;
    case Utf8Decoder::Step::Character:
      state_ = State::Ground;
      if (const auto pcCharacter = UnicodeToCp437(utf8_.Character())) Emit(*pcCharacter);
      return;
    case Utf8Decoder::Step::Broken:
      // A broken character, or a byte that cannot begin one, is dropped.
      state_ = State::Ground;
      return;
    case Utf8Decoder::Step::Interrupted:
      // The broken character is dropped; the byte begins whatever comes next.
      state_ = State::Ground;
      FeedGround(byte);
      return;
  }
}

void KeyDecoder::FinishCsi(std::uint8_t final) {
  state_ = State::Ground;
  if (!parameters_.empty() && parameters_[0] == '<') {
    if (final == 'M' || final == 'm') FinishSgrMouse(final == 'm');
    return;
  }
  const int number = FirstParameter(parameters_);
  if (final == '~' || final == '$' || final == '^' || (final == '@' && number >= 0)) {
    for (const NumberKey& key : kCsiNumbers) {
      if (key.number == number) {
        EmitExtended(key.scanCode);
        return;
      }
    }
    return;
  }
  // Letters carry no parameter, or "1;m" when a modifier was held, which the PC's keys
  // do not tell apart.
  if (!parameters_.empty() && number != 1) return;
  for (const LetterKey& key : kCsiLetters) {
    if (key.final == static_cast<char>(final)) {
      EmitExtended(key.scanCode);
      return;
    }
  }
}

void KeyDecoder::FinishSs3(std::uint8_t final) {
  state_ = State::Ground;
  if (final == 'M') {
    Emit(kKeyEnter);  // Enter of the keypad in application mode
    return;
  }
  for (const LetterKey& key : kSs3Letters) {
    if (key.final == static_cast<char>(final)) {
      EmitExtended(key.scanCode);
      return;
    }
  }
}

void KeyDecoder::TimedOut() {
  switch (state_) {
    case State::Ground:
    case State::CsiDiscard:
    case State::Utf8:
    case State::LegacyMouse:  // a report cut short is no key anybody typed
      break;
    case State::Escape:
      Emit(kKeyEscape);
      break;
    case State::Csi:
    case State::LinuxFunction:
    case State::Ss3:
      // Escape and what followed it were typed by hand.
      Emit(kKeyEscape);
      Emit(state_ == State::Ss3 ? 'O' : '[');
      if (state_ == State::LinuxFunction) Emit('[');
      for (const char c : parameters_) Emit(static_cast<std::uint8_t>(c));
      break;
  }
  state_ = State::Ground;
  parameters_.clear();
  utf8_.Reset();
}

}  // namespace mirelund
