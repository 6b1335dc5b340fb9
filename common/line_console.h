// The console of the programs that write lines rather than a full screen (the maintenance
// run, the bulletin run). Our own texts are written as they stand; texts that come from the
// data files (lake and player names) pass through code page 437 to UTF-8, so their bytes
// never act as terminal controls. Screen clearing happens only on a terminal, so that
// output captured by cron or a BBS event stays clean.
#pragma once

#include <ostream>
#include <string_view>

namespace mirelund {

class LineConsole {
 public:
  LineConsole(std::ostream& out, bool isTerminal) : out_(out), isTerminal_(isTerminal) {}

  // A console on standard output, which it asks whether it is a terminal.
  static LineConsole OnStandardOutput();

  bool IsTerminal() const { return isTerminal_; }
  std::ostream& Stream() { return out_; }

  void Write(std::string_view text);
  // Text from a data file: every byte shown as its code page 437 glyph.
  void WriteCp437(std::string_view text);
  // Text, then a carriage return and line feed.
  void WriteLine(std::string_view text = {});
  // A status word: the text and a carriage return alone, so the next text overwrites it.
  void WriteStatus(std::string_view text);
  void ClearScreen();
  // Ends a line left open (after a status word or a partial line), before an error report.
  void EndOpenLine();
  // The column (1-based) the next character goes to, counting from the last line start.
  int Column() const { return column_; }
  void Flush() { out_.flush(); }

 private:
  void Track(std::string_view text);

  std::ostream& out_;
  bool isTerminal_;
  int column_ = 1;
  bool lineOpen_ = false;
};

}  // namespace mirelund
