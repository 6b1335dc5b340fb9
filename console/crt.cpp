/*
 * Implements the console: text written into the TextScreen inside the 0-based window, the cursor
 * moves, wrapping and scrolling that follow, and key and pointer input. Input flows from the
 * backend through ReceiveInput into waiting_. ReadKey takes from that queue, turns pointer events
 * into region keys or drag events, and keeps an extended key's scan code in scanCodeDue_ for the
 * next call. Each method that waits or looks for input first calls Present, so the backend shows
 * the current screen.
 */
#include "console/crt.h"

#include <algorithm>
#include <string>

namespace mirelund {

bool Crt::IsScreenRectangle(int left, int top, int right, int bottom) {
  // The bounds are 1-based, so Window(1, 1, 80, 25) passes and Window(0, 1, 80, 25) does not.
  return left >= 1 && top >= 1 && right <= kScreenColumns && bottom <= kScreenRows && left <= right && top <= bottom;
}

bool Crt::ShrinkWindow() {
  // Shrinking takes two cells from each dimension, so a width of 3 would become 1 and a width of 2
  // would become 0.
  if (window_.Width() < 3 || window_.Height() < 3) return false;
  ++window_.left;
  ++window_.top;
  --window_.right;
  --window_.bottom;
  return true;
}

bool Crt::GrowWindow() {
  // Fields are 0-based, so left 0 is the first column and right + 1 == kScreenColumns means right
  // is already on the last column.
  if (window_.left == 0 || window_.top == 0 || window_.right + 1 >= kScreenColumns ||
      window_.bottom + 1 >= kScreenRows) {
    return false;
  }
  --window_.left;
  --window_.top;
  ++window_.right;
  ++window_.bottom;
  return true;
}

void Crt::Window(int left, int top, int right, int bottom) {
  if (!IsScreenRectangle(left, top, right, bottom)) return;
  // Converts the bounds to 0-based; the check above keeps each value within a byte.
  window_ = TextWindow{static_cast<std::uint8_t>(left - 1), static_cast<std::uint8_t>(top - 1),
                       static_cast<std::uint8_t>(right - 1), static_cast<std::uint8_t>(bottom - 1)};
  cursorColumn_ = window_.left;
  cursorRow_ = window_.top;
}

void Crt::GotoXY(int x, int y) {
  // With the window's 0-based left at 9, GotoXY(1, 1) puts the cursor on screen column 9.
  if (x < 1 || y < 1 || x > window_.Width() || y > window_.Height()) return;
  cursorColumn_ = window_.left + x - 1;
  cursorRow_ = window_.top + y - 1;
}

void Crt::ClrScr() {
  for (int row = window_.top; row <= window_.bottom; ++row) {
    for (int column = window_.left; column <= window_.right; ++column) screen_.Set(column, row, {' ', textAttribute_});
  }
  cursorColumn_ = window_.left;
  cursorRow_ = window_.top;
}

void Crt::ClrEol() {
  // The cursor itself does not move.
  for (int column = cursorColumn_; column <= window_.right; ++column) {
    screen_.Set(column, cursorRow_, {' ', textAttribute_});
  }
}

void Crt::Write(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    switch (byte) {
      case 7:
        backend_.Bell();
        break;
      case 8:
        // Backspace moves left but stops at the window's left edge and erases nothing.
        if (cursorColumn_ > window_.left) --cursorColumn_;
        break;
      case 10:
        LineFeed();
        break;
      case 13:
        cursorColumn_ = window_.left;
        break;
      default:
        PutGlyph(byte);
    }
  }
}

void Crt::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void Crt::WriteNumber(long value, int width) { WriteRightAligned(std::to_string(value), width); }

void Crt::WriteRightAligned(std::string_view text, int width) {
  // For example, "42" in a width of 5 gets three leading spaces.
  if (static_cast<int>(text.size()) < width) Write(std::string(static_cast<std::size_t>(width) - text.size(), ' '));
  Write(text);
}

void Crt::PutGlyph(std::uint8_t character) {
  screen_.Set(cursorColumn_, cursorRow_, {character, textAttribute_});
  // Writing in the right-edge column wraps to the left edge of the next line, and that line feed
  // may scroll.
  if (++cursorColumn_ > window_.right) {
    cursorColumn_ = window_.left;
    LineFeed();
  }
}

void Crt::LineFeed() {
  if (cursorRow_ < window_.bottom) {
    ++cursorRow_;
  } else {
    ScrollWindowUp();
  }
}

void Crt::ScrollWindowUp() {
  // Rows are copied top to bottom, so each row below is read before it is overwritten; the bottom
  // row is then blanked in the current attribute.
  for (int row = window_.top; row < window_.bottom; ++row) {
    for (int column = window_.left; column <= window_.right; ++column) {
      screen_.Set(column, row, screen_.At(column, row + 1));
    }
  }
  for (int column = window_.left; column <= window_.right; ++column) {
    screen_.Set(column, window_.bottom, {' ', textAttribute_});
  }
}

void Crt::ReceiveInput() {
  const std::uint8_t key = backend_.ReadKey();
  if (key != 0) {
    waiting_.push_back({key, std::nullopt});
    return;
  }
  // The scan code of an extended key arrives with its 0.
  const std::uint8_t scanCode = backend_.ReadKey();
  // A mouse event is taken only after scan::kMouse. Any other extended key is queued as two
  // entries, the 0 and then the scan code, so ReadKey returns them on two calls.
  const std::optional<MouseEvent> mouse = scanCode == scan::kMouse ? backend_.LastMouseEvent() : std::nullopt;
  if (mouse) {
    waiting_.push_back({0, mouse});
    return;
  }
  waiting_.push_back({0, std::nullopt});
  waiting_.push_back({scanCode, std::nullopt});
}

const PointerRegion* Crt::RegionOf(const MouseEvent& event) const {
  // A press with a button other than 0 matches no region.
  if (event.action == MouseAction::Press && event.button != 0) return nullptr;
  for (const PointerRegion& region : pointerRegions_) {
    if (region.Contains(event)) return &region;
  }
  return nullptr;
}

bool Crt::ContinuesDrag(const MouseEvent& event) const {
  // A drag goes on only while the region list it started in is still in force, compared by the
  // span's data pointer, so new regions end it.
  return (event.action == MouseAction::Motion || event.action == MouseAction::Release) && dragRegions_ != nullptr &&
         dragRegions_ == pointerRegions_.data();
}

std::uint8_t Crt::ReadKey() {
  Present();
  // The second half of an extended key whose 0 was already returned.
  if (scanCodeDue_) {
    const std::uint8_t scanCode = *scanCodeDue_;
    scanCodeDue_.reset();
    return scanCode;
  }
  for (;;) {
    while (waiting_.empty()) ReceiveInput();
    const Input input = waiting_.front();
    waiting_.pop_front();
    // Cleared for every input taken, so Mouse() is empty after a plain key.
    mouse_.reset();
    if (!input.mouse) return input.key;
    const MouseEvent& event = *input.mouse;
    if (ContinuesDrag(event)) {
      if (event.action == MouseAction::Release) dragRegions_ = nullptr;
      mouse_ = event;
      scanCodeDue_ = scan::kMouse;
      return 0;
    }
    // A new press ends any earlier drag before it is matched.
    if (event.action == MouseAction::Press) dragRegions_ = nullptr;
    const PointerRegion* region = RegionOf(event);
    if (region == nullptr) continue;  // a pointer event that means nothing here
    if (region->IsTarget()) {
      dragRegions_ = pointerRegions_.data();
      mouse_ = event;
    }
    // A region key of 0 means an extended key: 0 is returned now and the scan code on the next
    // call.
    if (region->key == 0) scanCodeDue_ = region->scanCode;
    return region->key;
  }
}

bool Crt::KeyPressed() {
  Present();
  if (scanCodeDue_) return true;
  while (backend_.KeyWaiting()) ReceiveInput();
  // Counts only inputs that ReadKey would return, not pointer events it would drop.
  return std::any_of(waiting_.begin(), waiting_.end(), [&](const Input& input) {
    return !input.mouse || ContinuesDrag(*input.mouse) || RegionOf(*input.mouse) != nullptr;
  });
}

void Crt::DropKeysTypedAhead() {
  Present();
  scanCodeDue_.reset();
  while (backend_.KeyWaiting()) ReceiveInput();
  // The wheel turns as a key is held: what came of it meanwhile goes too.
  std::erase_if(waiting_, [](const Input& input) {
    // Presses, motion and releases are kept, so a drag in progress continues.
    return !input.mouse || input.mouse->action == MouseAction::WheelUp ||
           input.mouse->action == MouseAction::WheelDown;
  });
}

std::string Crt::ReadLine(std::size_t maxLength) {
  return ReadLine(maxLength, [](std::uint8_t key) { return key >= 32; });
}

std::string Crt::ReadLine(std::size_t maxLength, const std::function<bool(std::uint8_t)>& accept) {
  std::string line;
  for (;;) {
    const std::uint8_t key = ReadKey();
    if (key == 0) {
      // Consumes the scan code so it is not taken for a character.
      ReadKey();  // the scan code of an extended key, which line input does not use
    } else if (key == kKeyEnter) {
      break;
    } else if (key == kKeyBackspace || key == 127) {
      if (!line.empty()) {
        line.pop_back();
        // Moves back, blanks the cell, and moves back again.
        Write("\b \b");
      }
    } else if (key >= 32 && accept(key) && line.size() < maxLength) {
      line += static_cast<char>(key);
      PutGlyph(key);
    }
  }
  WriteLine();
  return line;
}

void Crt::Delay(int milliseconds) {
  Present();
  // A zero or negative delay still presents the screen but does not sleep.
  if (milliseconds > 0) backend_.Sleep(std::chrono::milliseconds(milliseconds));
}

void Crt::Sound(int /*frequency*/) {
  // Rings the bell only on the first Sound after NoSound.
  if (!sounding_) backend_.Bell();
  sounding_ = true;
}

void Crt::Present() {
  backend_.Present(screen_, CursorPlacement{cursorColumn_, cursorRow_, cursorShape_.Visible()});
}

}  // namespace mirelund
