// Turns the text screen into the bytes that bring a terminal's picture up to date. It
// remembers what the terminal shows and sends only the cells that look different (a blank
// shows only its background), with as few cursor moves and colour changes as it can.
#pragma once

#include <cstdint>
#include <string>

#include "console/console_backend.h"
#include "console/terminal_encoding.h"
#include "console/text_screen.h"

namespace mirelund {

class FrameRenderer {
 public:
  explicit FrameRenderer(TerminalEncoding encoding = TerminalEncoding::Utf8) : encoding_(encoding) {}

  // The bytes that turn the terminal's picture into `screen`, the cursor placed as given.
  // Nothing at all when neither changed.
  std::string Render(const TextScreen& screen, CursorPlacement cursor);

  // The terminal's picture is unknown (first frame, resize, another program wrote to it):
  // the next frame clears it and draws every cell.
  void Invalidate() { valid_ = false; }

  // A code page 437 character as the terminal is sent it.
  std::string Glyph(std::uint8_t character) const;
  // The select-graphic-rendition sequence from one attribute to another ("" when equal).
  std::string AttributeChange(std::uint8_t from, std::uint8_t to, bool fromKnown) const;

 private:
  // Where the terminal's cursor stands, as far as we know.
  struct TerminalCursor {
    bool known = false;
    int column = 0;
    int row = 0;
  };

  // The steps of a frame: a cleared picture when ours is unknown, the changed cells, and the
  // cursor where the console has it.
  std::string ClearPicture(CursorPlacement cursor);
  std::string ChangedCells(const TextScreen& screen);
  // Brings the terminal's cursor to a cell: rewriting a short gap of unchanged cells on the
  // row, or a cursor move, whichever is shorter.
  std::string ReachCell(const TextScreen& screen, int column, int row);
  std::string PlaceCursor(CursorPlacement cursor);
  std::string ShowCursor(bool show);

  std::string MoveTo(int column, int row) const;
  void WriteCell(std::string& out, int column, int row, Cell cell);
  std::string CellBytes(Cell cell, std::uint8_t& attribute, bool& attributeKnown) const;

  TerminalEncoding encoding_;
  bool valid_ = false;
  TextScreen shown_;
  TerminalCursor terminalCursor_;
  std::uint8_t attribute_ = kDefaultAttribute;
  bool attributeKnown_ = false;
  bool cursorShown_ = true;
  CursorPlacement lastCursor_;
};

}  // namespace mirelund
