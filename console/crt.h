// The text console the programs use, as the PC offered it: a text window that confines
// cursor positioning, clearing and writing; a cursor; a text attribute; key input; delay and
// tone. It draws into its TextScreen and asks its backend for keys; before every wait the
// backend is given the screen to show.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/console_backend.h"
#include "console/keys.h"
#include "console/mouse_event.h"
#include "console/text_screen.h"

namespace mirelund {

// The console's current text window: left column, top row, right column and bottom row,
// each counted from 0 at the screen's top-left cell, one byte each as the PC kept them.
struct TextWindow {
  std::uint8_t left = 0;
  std::uint8_t top = 0;
  std::uint8_t right = kScreenColumns - 1;
  std::uint8_t bottom = kScreenRows - 1;

  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  bool operator==(const TextWindow&) const = default;
};

// The start and end scan lines of the text cursor; a start line with bit 5 set hides it.
struct CursorShape {
  std::uint8_t start = 6;
  std::uint8_t end = 7;

  bool Visible() const { return (start & 0x20) == 0; }
  bool operator==(const CursorShape&) const = default;
};
constexpr CursorShape kHiddenCursor{255, 255};

// A part of the screen that a pointer event acts on, and what it stands for there: a key (a
// character, or 0 and a scan code), or, given as 0 and scan::kMouse, the event itself, for a
// screen that places its cursor where the pointer is. A press is the left button's.
struct PointerRegion {
  MouseAction action;
  int left, top, right, bottom;  // 1-based screen columns and rows
  std::uint8_t key;
  std::uint8_t scanCode = 0;

  bool Contains(const MouseEvent& event) const {
    return event.action == action && event.column >= left && event.column <= right && event.row >= top &&
           event.row <= bottom;
  }
  bool IsTarget() const { return key == 0 && scanCode == scan::kMouse; }
};

// A region where a press of the left button stands for a key.
constexpr PointerRegion PointerKey(int left, int top, int right, int bottom, std::uint8_t key,
                                   std::uint8_t scanCode = 0) {
  return {MouseAction::Press, left, top, right, bottom, key, scanCode};
}

// A region where a press, and the drag that follows it, arrives as the event itself.
constexpr PointerRegion PointerTarget(int left, int top, int right, int bottom) {
  return {MouseAction::Press, left, top, right, bottom, 0, scan::kMouse};
}

class Crt {
 public:
  explicit Crt(ConsoleBackend& backend) : backend_(backend) {}

  TextScreen& Screen() { return screen_; }
  const TextScreen& Screen() const { return screen_; }

  // --- The window. Positions are 1-based screen columns and rows; an impossible
  // rectangle leaves the window as it was. The cursor goes to the window's top-left cell.
  void Window(int left, int top, int right, int bottom);
  const TextWindow& CurrentWindow() const { return window_; }
  // Whether a rectangle of 1-based screen columns and rows lies on the screen.
  static bool IsScreenRectangle(int left, int top, int right, int bottom);
  // The window unit's frame: the window one cell smaller on every side, or one cell larger
  // again. A step that would leave the window empty or off the screen is refused (false), so
  // the window is always a rectangle on the screen. The cursor stays where it is.
  bool ShrinkWindow();
  bool GrowWindow();

  // --- Colours.
  void TextColor(int colour) { textAttribute_ = static_cast<std::uint8_t>((textAttribute_ & 0xF0) | (colour & 0x0F)); }
  void TextBackground(int colour) {
    textAttribute_ = static_cast<std::uint8_t>((textAttribute_ & 0x0F) | ((colour & 0x0F) << 4));
  }
  std::uint8_t TextAttribute() const { return textAttribute_; }
  void SetTextAttribute(std::uint8_t attribute) { textAttribute_ = attribute; }

  // --- Cursor, 1-based within the window. A position outside the window is ignored.
  void GotoXY(int x, int y);
  int WhereX() const { return cursorColumn_ - window_.left + 1; }
  int WhereY() const { return cursorRow_ - window_.top + 1; }
  // The cursor's place on the whole screen, 1-based (where a click on text written next lands).
  int ScreenColumn() const { return cursorColumn_ + 1; }
  int ScreenRow() const { return cursorRow_ + 1; }
  CursorShape GetCursorShape() const { return cursorShape_; }
  void SetCursorShape(CursorShape shape) { cursorShape_ = shape; }

  // --- Clearing, in the text attribute.
  void ClrScr();  // the whole window; the cursor goes home
  void ClrEol();  // from the cursor to the window's right edge

  // --- Text. Bytes are code page 437. Characters 7, 8, 10 and 13 act as bell, backspace,
  // line feed and carriage return; every other byte is a glyph. Text wraps at the window's
  // right edge and the window scrolls up when a line feed passes its bottom row.
  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});  // the text, then carriage return and line feed
  // A number right-aligned in a field of `width` characters (wider numbers are not cut).
  void WriteNumber(long value, int width = 0);
  // Text right-aligned in a field of `width` characters (longer text is not cut).
  void WriteRightAligned(std::string_view text, int width);

  // --- Keys. ReadKey waits for one key byte without echo: a character, or 0 and then the
  // scan code of an extended key. KeyPressed tells whether one is waiting.
  std::uint8_t ReadKey();
  bool KeyPressed();
  // A line typed with echo: printable characters are echoed and kept, Backspace removes
  // the last one, Enter ends the line (the cursor then goes to the next line). At most
  // `maxLength` characters are taken; extended keys and other controls are ignored.
  std::string ReadLine(std::size_t maxLength = 127);
  // The same, taking only the characters `accept` allows; other keys are ignored.
  std::string ReadLine(std::size_t maxLength, const std::function<bool(std::uint8_t)>& accept);

  // --- The mouse. A screen lists the parts of itself a pointer event acts on while it reads
  // keys (PointerRegionsInForce); every other event is dropped, so a screen that lists none
  // sees only keys, as before. Motion and the release after a press on a target region
  // arrive as events too, wherever the pointer goes, while the same regions are in force.
  void SetPointerRegions(std::span<const PointerRegion> regions) { pointerRegions_ = regions; }
  std::span<const PointerRegion> PointerRegions() const { return pointerRegions_; }
  // The pointer event ReadKey is giving as 0 and scan::kMouse: set from its 0 on, empty
  // after any other key.
  const std::optional<MouseEvent>& Mouse() const { return mouse_; }
  // Gives the event just taken back, to be read first again: a move along a drag that takes
  // more than one step.
  void PutBackMouse(const MouseEvent& event) { waiting_.push_front({0, event}); }
  // Drops the keys that came while the program was busy, as a command does before it reads
  // the next (a held key must not run on). A drag's pointer events are kept: each moves on.
  void DropKeysTypedAhead();

  // --- Time and sound.
  void Delay(int milliseconds);
  // The speaker on a terminal: a tone rings the bell once when it starts, however often its
  // frequency changes before NoSound.
  void Sound(int frequency);
  void NoSound() { sounding_ = false; }

  // Brings the backend's picture up to date now (at the end of a program).
  void Flush() { Present(); }

 private:
  // A key byte, or a pointer event, as the backend gave it.
  struct Input {
    std::uint8_t key = 0;
    std::optional<MouseEvent> mouse;
  };
  void Present();
  // Takes the next key or pointer event from the backend into the waiting inputs.
  void ReceiveInput();
  // What a pointer event stands for in the regions in force, if anything.
  const PointerRegion* RegionOf(const MouseEvent& event) const;
  bool ContinuesDrag(const MouseEvent& event) const;
  void PutGlyph(std::uint8_t character);
  void LineFeed();
  void ScrollWindowUp();

  ConsoleBackend& backend_;
  TextScreen screen_;
  TextWindow window_;
  int cursorColumn_ = 0;  // 0-based screen position
  int cursorRow_ = 0;
  CursorShape cursorShape_;
  std::uint8_t textAttribute_ = kDefaultAttribute;
  bool sounding_ = false;
  std::deque<Input> waiting_;  // received, not yet taken
  std::optional<std::uint8_t> scanCodeDue_;  // of an extended key whose 0 was given
  std::optional<MouseEvent> mouse_;
  std::span<const PointerRegion> pointerRegions_;
  const PointerRegion* dragRegions_ = nullptr;  // where the button of a drag went down
};

// The regions a screen lists for as long as it reads keys; those before come back after.
class PointerRegionsInForce {
 public:
  PointerRegionsInForce(Crt& crt, std::span<const PointerRegion> regions)
      : crt_(crt), previous_(crt.PointerRegions()) {
    crt.SetPointerRegions(regions);
  }
  ~PointerRegionsInForce() { crt_.SetPointerRegions(previous_); }
  PointerRegionsInForce(const PointerRegionsInForce&) = delete;
  PointerRegionsInForce& operator=(const PointerRegionsInForce&) = delete;

 private:
  Crt& crt_;
  std::span<const PointerRegion> previous_;
};

}  // namespace mirelund
