// The bulletin generator: turns the tournament and record fish files of the game directory
// (the current directory) into the plain and the colour high-score bulletin.
#include <iostream>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/data_files.h"
#include "common/error_report.h"
#include "common/line_console.h"
#include "common/root_run.h"
#include "creelog/bulletin_run.h"
#include "creelog/command_line.h"

int main(int argc, char** argv) {
  const auto given = mirelund::ArgumentsOf(argc, argv);
  const std::vector<std::string> arguments(given.begin(), given.end());
  // Every other single argument (--help among them) shows the usage screen.
  if (mirelund::AsksForVersion(arguments)) {
    std::cout << mirelund::VersionLine("creelog") << std::endl;
    return 0;
  }
  mirelund::LineConsole console = mirelund::LineConsole::OnStandardOutput();
  const mirelund::GameDirectory directory(".");
  return mirelund::RunWithErrorReport(
      [&] {
        // Run as root, the bulletins are made with the rights of the game directory's owner.
        mirelund::ActAsOwnerOf(".");
        return mirelund::RunCreelog(arguments, console, directory);
      },
                                      [&] { mirelund::RestoreConsole(console); });
}
