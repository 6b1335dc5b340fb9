/*
 * Checks the console's exact output in both modes: status words ending in a lone carriage return,
 * no second line end, data-file names shown as glyphs, clearing only on a terminal, and
 * off-terminal rows written once as finally seen.
 */
#include "common/line_console.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace mirelund {
namespace {

TEST(LineConsole, StatusWordsEndWithALoneCarriageReturnAndTheLineStaysOpen) {
  std::ostringstream out;
  LineConsole console(out, true);
  console.Write("    Population Check   Lake");
  // The text has 27 characters, so the next one goes to column 28.
  EXPECT_EQ(console.Column(), 28);
  console.WriteStatus("    Restocking");
  EXPECT_EQ(console.Column(), 1) << "the next word overwrites the status word";
  console.EndOpenLine();
  // EndOpenLine finds the line open and calls WriteLine with no text. That adds CR LF after the
  // status word's own CR.
  EXPECT_EQ(out.str(), "    Population Check   Lake    Restocking\r\r\n") << "an error report starts on a line of its own";
}

TEST(LineConsole, AFinishedLineIsNotEndedAgain) {
  for (const bool isTerminal : {true, false}) {
    for (const std::string& finished : {std::string("done\r\n"), std::string("done\r\n\r"), std::string("")}) {
      std::ostringstream out;
      LineConsole console(out, isTerminal);
      console.Write(finished);
      console.EndOpenLine();
      // For "done\r\n\r" the last CR only resets the column, and lineOpen_ is already false after
      // the line feed, so EndOpenLine adds nothing.
      EXPECT_EQ(out.str(), isTerminal ? finished : finished.empty() ? "" : "done\n") << "after '" << finished << "'";
    }
  }
}

TEST(LineConsole, NamesFromDataFilesShowAsGlyphsAndTheScreenClearsOnlyOnATerminal) {
  std::ostringstream terminal;
  LineConsole onTerminal(terminal, true);
  onTerminal.WriteCp437("Sj\x94 \x1b[2J");
  EXPECT_EQ(terminal.str(), "Sj\u00F6 \u2190[2J") << "no byte of a name acts on the terminal";
  // Each of the eight bytes takes one column, whatever its UTF-8 length, so the next column is 9.
  EXPECT_EQ(onTerminal.Column(), 9);
  onTerminal.ClearScreen();
  EXPECT_EQ(terminal.str(), "Sj\u00F6 \u2190[2J\x1b[2J\x1b[H");

  std::ostringstream out;
  LineConsole console(out, false);
  console.ClearScreen();
  console.WriteCp437("Sj\x94 \x1b[2J");
  EXPECT_EQ(console.Column(), 9);
  console.WriteLine();
  EXPECT_EQ(out.str(), "Sj\u00F6 \u2190[2J\n") << "no clearing in a cron mail";
}

// Off a terminal, a line is written once, as it finally stands on a terminal, with a bare
// line feed: the stage words a carriage return would let the next text overwrite are gone.
TEST(LineConsole, OffATerminalEachLineIsWrittenAsItFinallyStands) {
  const struct {
    std::string what;
    std::function<void(LineConsole&)> write;
    std::string expected;
  } cases[] = {
      {"a lake's row",
       [](LineConsole& c) {
         // Every later word starts at column 1 after a status word's CR and is only 20 characters
         // long. The row beyond column 20, with the name and the count, therefore survives.
         c.Write("    Population Check             ");
         c.WriteCp437("Sj\x94");
         c.Write("      ");
         c.WriteStatus("    1234");
         c.WriteStatus("    Fish Movement   ");
         c.WriteStatus("    Moving Fish     ");
         c.WriteStatus("    Saving Lake     ");
         c.WriteLine("    Finished        ");
       },
       "    Finished                     Sj\u00F6          1234\n"},
      {"a status word longer than what follows",
       [](LineConsole& c) {
         // "    Done" has 8 characters and covers only the first 8 of the 14 in "    Restocking",
         // leaving "ocking".
         c.WriteStatus("    Restocking");
         c.WriteLine("    Done");
       },
       "    Doneocking\n"},
      {"a status word left open before an error report",
       [](LineConsole& c) {
         c.WriteLine("Checking players");
         c.Write("    Population Check   Lake");
         c.WriteStatus("    Saving Lake");
         // "    Moving" covers columns 1-10, so "tion" of Population stays at 11-14. EndOpenLine
         // then writes the whole 42-column row once.
         c.WriteStatus("    Moving");
         c.EndOpenLine();
       },
       "Checking players\n    Movingtion Check   Lake    Saving Lake\n"},
      {"lines in one text, CR LF", [](LineConsole& c) { c.Write("one\r\ntwo\r\n\r\n"); }, "one\ntwo\n\n"},
  };
  for (const auto& [what, write, expected] : cases) {
    std::ostringstream out;
    LineConsole console(out, false);
    write(console);
    EXPECT_EQ(out.str(), expected) << what;
  }
}

}  // namespace
}  // namespace mirelund
