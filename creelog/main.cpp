// The bulletin generator: turns the tournament and record fish files of the game directory
// (the current directory) into the plain and the colour high-score bulletin.
#include <iostream>
#include <limits>
#include <string>

#include "common/command_line.h"
#include "common/cp437.h"
#include "common/game_directory.h"
#include "common/error_report.h"
#include "common/line_console.h"
#include "common/root_run.h"
#include "creelog/bulletin_run.h"
#include "creelog/command_line.h"

int main(int argc, char** argv) {
  using namespace mirelund;
  // The bulletin paths are counted below: none, or two.
  const CommandLine line = ReadCommandLine(argc, argv, {}, std::numeric_limits<std::size_t>::max());
  if (line.asks == CommandLine::Asks::Version) {
    std::cout << VersionText("creelog") << std::flush;
    return 0;
  }
  LineConsole console = LineConsole::OnStandardOutput();
  if (line.asks == CommandLine::Asks::Help) {
    ShowCreelogUsage(console);
    console.Write(HelpTrailer());
    console.Flush();
    return 0;
  }
  // A wrong command line gets the game's usage screen, and a line on standard error that a cron
  // mail shows first; nothing is read or written.
  const std::string wrong =
      line.asks == CommandLine::Asks::Wrong ? line.wrong
      : BulletinNamesFromArguments(line.operands)
          ? std::string()
          : "takes no argument or two bulletin paths, not " + std::to_string(line.operands.size());
  if (!wrong.empty()) {
    std::cerr << "creelog: " << Cp437ToUtf8(wrong) << std::endl;
    ShowCreelogUsage(console);
    return kExitUsage;
  }
  const GameDirectory directory(".");
  return RunWithErrorReport(
      [&] {
        // Run as root, the bulletins are made with the rights of the game directory's owner.
        ActAsOwnerOf(".");
        return RunCreelog(line.operands, console, directory);
      },
      [&] { RestoreConsole(console); });
}
