// The console of the programs that write lines rather than a full screen (the maintenance
// run, the bulletin run). Our own texts are written as they stand; texts that come from the
// data files (lake and player names) pass through code page 437 to UTF-8, so their bytes
// never act as terminal controls.
//
// On a terminal the output is the game's, byte for byte: lines end in CR LF, a status word
// ends in a lone CR so that the next text overwrites it, and the screen is cleared. Off a
// terminal (cron mail, the journal, a log file) nothing is cleared, and each line is written
// once, as it finally stands on a terminal, ended by a bare line feed: a reader of a log sees
// the row a sysop would see, with no carriage return in it.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace mirelund {

class LineConsole {
 public:
  LineConsole(std::ostream& out, bool isTerminal) : out_(out), isTerminal_(isTerminal) {}

  // A console on standard output, which it asks whether it is a terminal.
  static LineConsole OnStandardOutput();

  bool IsTerminal() const { return isTerminal_; }
  // The stream itself, for what only a terminal gets (colours, the bell).
  std::ostream& Stream() { return out_; }

  void Write(std::string_view text);
  // Text from a data file: every byte shown as its code page 437 glyph.
  void WriteCp437(std::string_view text);
  // Text, then the end of the line.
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
  // One character on the line: `glyph` is its bytes as written.
  void Put(std::string_view glyph);
  void CarriageReturn();
  void LineFeed();

  std::ostream& out_;
  bool isTerminal_;
  int column_ = 1;
  bool lineOpen_ = false;
  // Off a terminal: the open line as a terminal would show it, one glyph a column.
  std::vector<std::string> row_;
};

}  // namespace mirelund
