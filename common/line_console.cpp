#include "common/line_console.h"

#include <unistd.h>

#include <iostream>

#include "common/cp437.h"

namespace mirelund {

LineConsole LineConsole::OnStandardOutput() { return LineConsole(std::cout, ::isatty(STDOUT_FILENO) == 1); }

void LineConsole::Track(std::string_view text) {
  for (const char c : text) {
    if (c == '\r') {
      column_ = 1;
    } else if (c == '\n') {
      lineOpen_ = false;
    } else {
      ++column_;
      lineOpen_ = true;
    }
  }
}

void LineConsole::Write(std::string_view text) {
  out_ << text;
  Track(text);
}

void LineConsole::WriteCp437(std::string_view text) {
  out_ << Cp437ToUtf8(text);
  column_ += static_cast<int>(text.size());
  if (!text.empty()) lineOpen_ = true;
}

void LineConsole::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void LineConsole::WriteStatus(std::string_view text) {
  Write(text);
  Write("\r");
}

void LineConsole::ClearScreen() {
  if (isTerminal_) out_ << "\x1b[2J\x1b[H";
  column_ = 1;
  lineOpen_ = false;
}

void LineConsole::EndOpenLine() {
  if (lineOpen_) WriteLine();
  out_.flush();
}

}  // namespace mirelund
