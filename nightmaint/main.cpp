// The daily maintenance program: answers its command line, then wires the real console,
// clock and random generator into the run and maps the error report to the exit code.
#include <sysexits.h>

#include <iostream>

#include "common/command_line.h"
#include "common/error_report.h"
#include "common/writer_lock.h"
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
    "  --version  show the version and end\n"
    "\n"
    "While another maintenance run (or lakeedit, doorcfg or creelog) writes in the game\n"
    "directory, it changes nothing and ends with exit code 75.\n";

constexpr std::string_view kBusy =
    "nightmaint: another program is writing in this game directory (another maintenance run,\n"
    "lakeedit, doorcfg or creelog); nothing was changed\n";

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
        // One writer at a time, held for the whole run: a second run started meanwhile (by
        // hand while cron starts one) would age every player twice.
        const std::optional<WriterLock> lock = WriterLock::TryTake(directory);
        if (!lock) {
          std::cerr << kBusy;
          return EX_TEMPFAIL;
        }
        Random random(Random::SeedFromClock());
        const int code = RunMaintenance(directory, console, random, GameDate::Today());
        console.Flush();
        return code;
      },
      [&] { console.EndOpenLine(); });
}
