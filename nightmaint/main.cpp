// The daily maintenance program: answers its command line, then wires the real console,
// clock and random generator into the run and maps the error report to the exit code.
#include <iostream>

#include "common/command_line.h"
#include "common/error_report.h"
#include "nightmaint/maintenance_run.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: nightmaint\n"
    "       nightmaint --help | --version\n"
    "\n"
    "The daily maintenance of the Mirelund fishing door, for cron. Run it in the game\n"
    "directory: it rolls the day's weather, ages the players and removes those away too\n"
    "long, rolls the weekly tournament over on the weekend, adds the day's box to the news\n"
    "file, and restocks and moves the fish of every lake (LAKEMAP.* and FISHDAT.*).\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace mirelund;
  // Any argument at all ends the program before a file is touched: the run takes none.
  if (const auto code = AnswerCommandLine(ArgumentsOf(argc, argv), "nightmaint", kUsage, {}, std::cout, std::cerr)) {
    return *code;
  }
  LineConsole console = LineConsole::OnStandardOutput();
  return RunWithErrorReport(
      [&] {
        GameDirectory directory(".");
        Random random(Random::SeedFromClock());
        const int code = RunMaintenance(directory, console, random, GameDate::Today());
        console.Flush();
        return code;
      },
      [&] { console.EndOpenLine(); });
}
