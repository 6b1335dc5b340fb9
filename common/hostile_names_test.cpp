// Names from the game directory and the command line reach the sysop's terminal through every
// line the programs write: none of their bytes may act on the terminal.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sstream>

#include "common/command_line.h"
#include "common/cp437.h"
#include "common/error_report.h"
#include "common/line_console.h"
#include "common/update_journal.h"
#include "common/warnings.h"

namespace mirelund {
namespace {

// A window title, a bell and a screen clearing, then NUL, DEL, CR, LF and 0x9B (the C1 CSI
// as a raw byte, a cent sign in code page 437).
const std::string kHostile = std::string("\x1b]2;PWNED\x07\x1b[2J") + '\0' + "\x7f\r\n\x9b";
// Its glyphs: arrow, the text, bullet, arrow, the text, space, house, note, inverse circle, cent.
constexpr std::string_view kHostileGlyphs = "\u2190]2;PWNED\u2022\u2190[2J \u2302\u266A\u25D9\u00A2";

// Fails on a byte that a terminal acts on: a C0 byte but the line ends, DEL, or a C1 code point
// (U+0080..U+009F, which the terminal may take as a control as well).
void ExpectNothingATerminalActsOn(std::string_view output, const std::string& where) {
  for (std::size_t at = 0; at < output.size(); ++at) {
    const auto byte = static_cast<unsigned char>(output[at]);
    const bool lineEnd = byte == '\n' || (byte == '\r' && at + 1 < output.size() && output[at + 1] == '\n');
    EXPECT_TRUE(lineEnd || (byte >= 0x20 && byte != 0x7F)) << where << ": byte " << int{byte} << " at " << at;
    // In UTF-8, U+0080..U+009F are C2 80..C2 9F.
    if (byte == 0xC2 && at + 1 < output.size()) {
      const auto next = static_cast<unsigned char>(output[at + 1]);
      EXPECT_FALSE(next >= 0x80 && next <= 0x9F) << where << ": C1 code point at " << at;
    }
  }
}

std::string Warned(const std::string& text) {
  testing::internal::CaptureStderr();
  Warn(text);
  return testing::internal::GetCapturedStderr();
}

TEST(HostileNames, EveryOutputPointShowsTheirBytesAsGlyphs) {
  struct OutputPoint {
    std::string name;
    std::function<std::string()> output;
    std::string expected;
  };
  const std::string glyphs(kHostileGlyphs);
  const std::string program = program_invocation_short_name;
  const std::vector<OutputPoint> points = {
      {"a warning",
       [] { return Warned(kHostile + " and " + kHostile + " differ only in case"); },
       program + ": warning: " + glyphs + " and " + glyphs + " differ only in case\n"},
      {"the error report",
       [] {
         std::ostringstream out;
         WriteErrorReport(out, IoError(100, kHostile, "cannot rename " + kHostile));
         return out.str();
       },
       "Runtime error 100\n" + glyphs + ": cannot rename " + glyphs + "\n"},
      {"a finished update on the console",
       [] {
         std::ostringstream out;
         LineConsole console(out, true);
         ShowRecovery({JournalRecovery::Outcome::Finished, {kHostile, "PLAYER.DAT"}, {}}, console);
         return out.str();
       },
       "Finished an interrupted update: " + glyphs + ", PLAYER.DAT\r\n"},
      {"a dropped update as a warning",
       [] {
         std::ostringstream out;
         LineConsole console(out, false);
         testing::internal::CaptureStderr();
         ShowRecovery({JournalRecovery::Outcome::Dropped, {kHostile}, "the new " + kHostile + " is missing"}, console);
         return out.str() + testing::internal::GetCapturedStderr();
       },
       program + ": warning: Dropped an interrupted update of " + glyphs + ": the new " + glyphs + " is missing\n"},
      {"an unknown argument",
       [] {
         std::ostringstream out, err;
         char* arguments[] = {const_cast<char*>("lakeview"), const_cast<char*>(kHostile.c_str())};
         AnswerCommandLine(ReadCommandLine(2, arguments), "lakeview", "usage\n", out, err);
         return out.str() + err.str();
       },
       // The argument stops at its NUL, as a command line's arguments do.
       "lakeview: unknown argument: \u2190]2;PWNED\u2022\u2190[2J\n\nusage\n" + HelpTrailer()},
  };
  for (const OutputPoint& point : points) {
    const std::string output = point.output();
    ExpectNothingATerminalActsOn(output, point.name);
    EXPECT_EQ(output, point.expected) << point.name;
  }
}

TEST(HostileNames, OurOwnTextsAreWrittenAsTheyStand) {
  EXPECT_EQ(Warned("PLAYER.DAT and player.dat differ only in case; PLAYER.DAT is used"),
            std::string(program_invocation_short_name) +
                ": warning: PLAYER.DAT and player.dat differ only in case; PLAYER.DAT is used\n");
  std::ostringstream out;
  WriteErrorReport(out, IoError(2, "FISHDAT.ABC", "cannot open: No such file or directory"));
  EXPECT_EQ(out.str(), "Runtime error 2\nFISHDAT.ABC: cannot open: No such file or directory\n");
}

}  // namespace
}  // namespace mirelund
