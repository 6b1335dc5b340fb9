// The bulletin generator: turns the tournament and record fish files of the game directory
// (the current directory) into the plain and the colour high-score bulletin.
#include <string>
#include <vector>

#include "common/data_files.h"
#include "common/error_report.h"
#include "common/line_console.h"
#include "creelog/bulletin_run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  mirelund::LineConsole console = mirelund::LineConsole::OnStandardOutput();
  const mirelund::GameDirectory directory(".");
  return mirelund::RunWithErrorReport([&] { return mirelund::RunCreelog(arguments, console, directory); },
                                      [&] { mirelund::RestoreConsole(console); });
}
