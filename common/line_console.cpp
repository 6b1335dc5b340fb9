/*
 * On a terminal, each character goes straight to the stream. Off a terminal, Put fills row_ one
 * glyph a column, a carriage return only rewinds column_, and LineFeed writes the row once.
 * lineOpen_ is set by any Put and cleared by a line feed, and EndOpenLine uses it.
 */
#include "common/line_console.h"

#include <unistd.h>

#include <iostream>

#include "common/cp437.h"

namespace mirelund {

LineConsole LineConsole::OnStandardOutput() { return LineConsole(std::cout, ::isatty(STDOUT_FILENO) == 1); }

void LineConsole::Put(std::string_view glyph) {
  if (isTerminal_) {
    out_ << glyph;
  } else if (static_cast<std::size_t>(column_) <= row_.size()) {
    row_[static_cast<std::size_t>(column_ - 1)] = std::string(glyph);
  } else {
    row_.emplace_back(glyph);
  }
  ++column_;
  lineOpen_ = true;
}

void LineConsole::CarriageReturn() {
  if (isTerminal_) out_ << '\r';
  column_ = 1;
}

void LineConsole::LineFeed() {
  if (!isTerminal_) {
    // The row is written as it stands after all overwrites, so no carriage return ever reaches the
    // stream off a terminal.
    for (const std::string& glyph : row_) out_ << glyph;
    row_.clear();
    column_ = 1;
  }
  out_ << '\n';
  lineOpen_ = false;
}

void LineConsole::Write(std::string_view text) {
  for (const char c : text) {
    if (c == '\r') {
      CarriageReturn();
    } else if (c == '\n') {
      LineFeed();
    } else {
      Put(std::string_view(&c, 1));
    }
  }
}

void LineConsole::WriteCp437(std::string_view text) {
  for (const char c : text) Put(Cp437ToUtf8(std::string_view(&c, 1)));
}

void LineConsole::WriteLine(std::string_view text) {
  Write(text);
  if (isTerminal_) CarriageReturn();
  LineFeed();
}

void LineConsole::WriteStatus(std::string_view text) {
  Write(text);
  CarriageReturn();
}

void LineConsole::ClearScreen() {
  // Off a terminal there is nothing to clear; an open line is kept, as a line of its own.
  if (isTerminal_) {
    out_ << "\x1b[2J\x1b[H";
  } else if (!row_.empty()) {
    LineFeed();
  }
  column_ = 1;
  lineOpen_ = false;
}

void LineConsole::EndOpenLine() {
  if (lineOpen_) WriteLine();
  out_.flush();
}

}  // namespace mirelund
