#include "common/line_console.h"

#include <gtest/gtest.h>

#include <sstream>

namespace mirelund {
namespace {

TEST(LineConsole, StatusWordsEndWithALoneCarriageReturnAndTheLineStaysOpen) {
  std::ostringstream out;
  LineConsole console(out, false);
  console.Write("    Population Check   Lake");
  EXPECT_EQ(console.Column(), 28);
  console.WriteStatus("    Restocking");
  EXPECT_EQ(console.Column(), 1) << "the next word overwrites the status word";
  console.EndOpenLine();
  EXPECT_EQ(out.str(), "    Population Check   Lake    Restocking\r\r\n") << "an error report starts on a line of its own";
}

TEST(LineConsole, AFinishedLineIsNotEndedAgain) {
  for (const std::string& finished : {std::string("done\r\n"), std::string("done\r\n\r"), std::string("")}) {
    std::ostringstream out;
    LineConsole console(out, false);
    console.Write(finished);
    console.EndOpenLine();
    EXPECT_EQ(out.str(), finished) << "after '" << finished << "'";
  }
}

TEST(LineConsole, NamesFromDataFilesShowAsGlyphsAndTheScreenClearsOnlyOnATerminal) {
  std::ostringstream out;
  LineConsole console(out, false);
  console.WriteCp437("Sj\x94 \x1b[2J");
  EXPECT_EQ(out.str(), "Sj\u00F6 \u2190[2J") << "no byte of a name acts on the terminal";
  EXPECT_EQ(console.Column(), 9);
  console.ClearScreen();
  EXPECT_EQ(out.str(), "Sj\u00F6 \u2190[2J") << "no clearing in a cron mail";

  std::ostringstream terminal;
  LineConsole onTerminal(terminal, true);
  onTerminal.ClearScreen();
  EXPECT_EQ(terminal.str(), "\x1b[2J\x1b[H");
}

}  // namespace
}  // namespace mirelund
