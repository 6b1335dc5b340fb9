// The daily maintenance program: wires the real console, clock and random generator into
// the run and maps the error report to the exit code.
#include "common/error_report.h"
#include "nightmaint/maintenance_run.h"

int main() {
  using namespace mirelund;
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
