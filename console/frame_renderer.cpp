#include "console/frame_renderer.h"

#include <array>

#include "common/pc_colours.h"
#include "common/cp437.h"

namespace mirelund {

namespace {

// How far ahead on a row the renderer looks to decide between moving the cursor over
// unchanged cells and writing them again.
constexpr int kLongestRewrite = 12;

// In raw code page 437 these bytes would act as terminal controls (bell, backspace, tab,
// line feed, form feed, carriage return, shift out/in, escape) instead of showing their
// glyphs; they are sent as the nearest glyph the terminal can show.
std::uint8_t SafeRawByte(std::uint8_t character) {
  switch (character) {
    case 0: return ' ';
    case 7: return 249;   // bullet
    case 8: return 219;   // inverse bullet
    case 9: return 'o';   // circle
    case 10: return 219;  // inverse circle
    case 11: return 'o';
    case 12: return '+';
    case 13: return 'd';  // note
    case 14: return 'd';
    case 15: return '*';  // sun
    case 27: return '<';  // left arrow
    default: return character;
  }
}

void AppendNumber(std::string& out, int value) { out += std::to_string(value); }

// A blank shows only its background: blanks of one background look alike whatever their
// foreground, so a change of that foreground alone need not reach the terminal.
bool IsBlank(Cell cell) { return cell.character == ' ' || cell.character == 0; }
bool LooksAlike(Cell a, Cell b) {
  return a == b || (IsBlank(a) && IsBlank(b) && (a.attribute >> 4) == (b.attribute >> 4));
}

}  // namespace

std::string FrameRenderer::Glyph(std::uint8_t character) const {
  std::string out;
  if (encoding_ == TerminalEncoding::Cp437) {
    out += static_cast<char>(SafeRawByte(character));
  } else {
    AppendUtf8(out, Cp437ToUnicode(character));
  }
  return out;
}

std::string FrameRenderer::AttributeChange(std::uint8_t from, std::uint8_t to, bool fromKnown) const {
  if (fromKnown && from == to) return {};
  const int foreground = to & 0x0F;
  const int background = to >> 4;
  SgrSequence sequence;
  if (encoding_ == TerminalEncoding::Cp437) {
    // ANSI-BBS clients show a bright foreground for bold and a bright background for blink.
    // Bold and blink can only be switched off by a reset, after which everything is set.
    const bool reset = !fromKnown || ((from & 0x08) != 0 && foreground < 8) || ((from & 0x80) != 0 && background < 8);
    if (reset) sequence.Add(sgr::kReset);
    if (foreground >= 8 && (reset || (from & 0x08) == 0)) sequence.Add(sgr::kBold);
    if (background >= 8 && (reset || (from & 0x80) == 0)) sequence.Add(sgr::kBlink);
    if (reset || (from & 0x07) != (foreground & 7)) sequence.Add(sgr::Foreground(foreground));
    if (reset || ((from >> 4) & 0x07) != (background & 7)) sequence.Add(sgr::Background(background));
  } else {
    if (!fromKnown || (from & 0x0F) != foreground) {
      sequence.Add(foreground >= 8 ? sgr::BrightForeground(foreground) : sgr::Foreground(foreground));
    }
    if (!fromKnown || (from >> 4) != background) {
      sequence.Add(background >= 8 ? sgr::BrightBackground(background) : sgr::Background(background));
    }
  }
  return sequence.Text();
}

std::string FrameRenderer::MoveTo(int column, int row) const {
  const TerminalCursor& from = terminalCursor_;
  std::string best = "\x1b[";
  AppendNumber(best, row + 1);
  best += ';';
  AppendNumber(best, column + 1);
  best += 'H';
  if (!from.known) return best;
  auto consider = [&](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (from.row == row) {
    if (column == 0) consider("\r");
    if (column > from.column) consider("\x1b[" + (column - from.column == 1 ? std::string() : std::to_string(column - from.column)) + "C");
    if (column < from.column) consider("\x1b[" + (from.column - column == 1 ? std::string() : std::to_string(from.column - column)) + "D");
  } else if (row == from.row + 1 && column == 0) {
    consider("\r\n");  // never on the last row, where a line feed would scroll
  }
  return best;
}

std::string FrameRenderer::CellBytes(Cell cell, std::uint8_t& attribute, bool& attributeKnown) const {
  // A blank shows only its background: the foreground colour need not change for it.
  if (IsBlank(cell) && attributeKnown && (attribute >> 4) == (cell.attribute >> 4)) return Glyph(cell.character);
  std::string out = AttributeChange(attribute, cell.attribute, attributeKnown);
  attribute = cell.attribute;
  attributeKnown = true;
  out += Glyph(cell.character);
  return out;
}

void FrameRenderer::WriteCell(std::string& out, int column, int row, Cell cell) {
  out += CellBytes(cell, attribute_, attributeKnown_);
  shown_.Set(column, row, cell);
  // The cursor stays after the last column (automatic margins are off, or the terminal
  // waits to wrap): its place is not certain, so the next move is an absolute one.
  if (column + 1 >= kScreenColumns) {
    terminalCursor_.known = false;
  } else {
    terminalCursor_ = {true, column + 1, row};
  }
}

std::string FrameRenderer::Render(const TextScreen& screen, CursorPlacement cursor) {
  std::string out = valid_ ? std::string() : ClearPicture(cursor);
  if (screen == shown_ && cursor == lastCursor_) return out;
  const std::string cells = ChangedCells(screen);
  // The cursor is hidden while cells are drawn, so it never flickers across the screen.
  if (!cells.empty()) out += ShowCursor(false);
  out += cells;
  out += PlaceCursor(cursor);
  lastCursor_ = cursor;
  return out;
}

std::string FrameRenderer::ClearPicture(CursorPlacement cursor) {
  // A clear screen in the most common colours, so only the other cells need sending.
  std::string out = "\x1b[?25l";
  cursorShown_ = false;
  out += AttributeChange(0, kDefaultAttribute, false);
  out += "\x1b[2J";
  attribute_ = kDefaultAttribute;
  attributeKnown_ = true;
  shown_.Fill(Cell{' ', kDefaultAttribute});
  terminalCursor_.known = false;
  lastCursor_ = CursorPlacement{-1, -1, cursor.visible};
  valid_ = true;
  return out;
}

std::string FrameRenderer::ChangedCells(const TextScreen& screen) {
  std::string out;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell cell = screen.At(column, row);
      if (LooksAlike(cell, shown_.At(column, row))) {
        shown_.Set(column, row, cell);  // the picture already shows it
        continue;
      }
      out += ReachCell(screen, column, row);
      WriteCell(out, column, row, cell);
    }
  }
  return out;
}

std::string FrameRenderer::ReachCell(const TextScreen& screen, int column, int row) {
  const bool there = terminalCursor_.known && terminalCursor_.row == row && terminalCursor_.column == column;
  if (there) return {};
  const bool shortGapBefore = terminalCursor_.known && terminalCursor_.row == row &&
                              terminalCursor_.column < column && column - terminalCursor_.column <= kLongestRewrite;
  if (!shortGapBefore) return MoveTo(column, row);
  // Over a short gap of unchanged cells, writing them again can cost less than a move.
  std::uint8_t attribute = attribute_;
  bool attributeKnown = attributeKnown_;
  std::string rewrite;
  for (int gap = terminalCursor_.column; gap < column; ++gap) {
    rewrite += CellBytes(screen.At(gap, row), attribute, attributeKnown);
  }
  std::string move = MoveTo(column, row);
  if (rewrite.size() > move.size()) return move;
  attribute_ = attribute;
  attributeKnown_ = attributeKnown;
  return rewrite;
}

std::string FrameRenderer::ShowCursor(bool show) {
  if (cursorShown_ == show) return {};
  cursorShown_ = show;
  return show ? "\x1b[?25h" : "\x1b[?25l";
}

std::string FrameRenderer::PlaceCursor(CursorPlacement cursor) {
  if (!cursor.visible) return ShowCursor(false);
  std::string out;
  if (!terminalCursor_.known || terminalCursor_.column != cursor.column || terminalCursor_.row != cursor.row) {
    out += MoveTo(cursor.column, cursor.row);
    terminalCursor_ = {true, cursor.column, cursor.row};
  }
  return out + ShowCursor(true);
}

}  // namespace mirelund
