// The daily maintenance program: answers its command line, then wires the real console,
// clock and random generator into the run and maps the error report to the exit code.
#include <sysexits.h>

#include <cerrno>
#include <iostream>

#include "common/command_line.h"
#include "common/error_report.h"
#include "common/file_replacement.h"
#include "common/root_run.h"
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
    "While another maintenance run works in the game directory, it changes nothing and ends\n"
    "with exit code 75; it waits for a save of lakeedit or doorcfg, or a creelog run, to end\n"
    "(for up to a minute, then the same).\n";

constexpr std::string_view kBusy =
    "nightmaint: another maintenance run is working in this game directory; nothing was changed\n";
constexpr std::string_view kAnyBusy =
    "nightmaint: another program is writing in this game directory (another maintenance run,\n"
    "lakeedit, doorcfg or creelog); nothing was changed\n";
constexpr std::string_view kStillBusy =
    "nightmaint: another program (lakeedit, doorcfg or creelog) kept writing in this game\n"
    "directory for a minute; nothing was changed\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace mirelund;
  // Any argument at all ends the program before a file is touched: the run takes none.
  if (const auto code = AnswerCommandLine(ReadCommandLine(argc, argv), "nightmaint", kUsage, std::cout, std::cerr)) {
    return *code;
  }
  LineConsole console = LineConsole::OnStandardOutput();
  return RunWithErrorReport(
      [&] {
        // Run as root, the rest of the run has the rights of the game directory's owner.
        ActAsOwnerOf(".");
        GameDirectory directory(".");
        // One maintenance run at a time: a second run started meanwhile (by hand while cron
        // starts one) would age every player twice, so it ends at once. An editor's save or a
        // bulletin run holding the writers' lock is waited for; the lock is then held for the
        // whole run. (Where the directory cannot be locked, any holder ends the run at once.)
        const std::optional<MaintenanceLock> maintenance = MaintenanceLock::TryTake(directory);
        const std::optional<WriterLock> lock = [&]() -> std::optional<WriterLock> {
          if (!maintenance) return std::nullopt;
          if (!maintenance->Held()) return WriterLock::TryTake(directory);
          try {
            return WriterLock::Take(directory, kMaintenancePatience);
          } catch (const IoError& error) {
            if (error.Code() != EAGAIN) throw;
            return std::nullopt;
          }
        }();
        if (!lock) {
          std::cerr << (!maintenance ? kBusy : maintenance->Held() ? kStillBusy : kAnyBusy);
          return EX_TEMPFAIL;
        }
        // Every file the run writes is replaced through a new file here: a directory it may
        // not create files in ends the run before it shows or changes anything.
        CheckCanCreateFiles(directory);
        Random random(Random::SeedFromClock());
        const int code = RunMaintenance(directory, console, random, GameDate::Today());
        console.Flush();
        return code;
      },
      [&] { console.EndOpenLine(); });
}
