// Lake maps as text: shows a lake map as a text a person can read and edit, and makes the map
// from such a text.
#include <iostream>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/game_directory.h"
#include "common/error_report.h"
#include "common/root_run.h"
#include "laketext/laketext_run.h"

int main(int argc, char** argv) {
  using namespace mirelund;
  // `-` (standard input as the text) is an argument of its own; a map whose name starts with a
  // dash comes after `--`.
  const CommandLine line = ReadCommandLine(argc, argv, {}, 3);
  if (const auto code = AnswerCommandLine(line, "laketext", kLaketextUsage, std::cout, std::cerr)) return *code;
  const std::vector<std::string>& arguments = line.operands;
  // A wrong command is refused before any file is looked at.
  if (const auto wrong = WrongLaketextCommand(arguments)) {
    return RefuseCommandLine("laketext", *wrong, kLaketextUsage, std::cerr);
  }
  return RunWithErrorReport([&] {
    // Run as root, the text and the map are read and written with the rights of the owner of
    // the map's directory (the map is the last argument of both commands).
    ActAsOwnerOf(DirectoryOf(arguments.back()).Root(), arguments.back());
    return RunLaketext(arguments, std::cin, std::cout, std::cerr);
  });
}
