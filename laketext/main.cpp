// Lake maps as text: shows a lake map as a text a person can read and edit, and makes the map
// from such a text.
#include <iostream>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/data_files.h"
#include "common/error_report.h"
#include "common/root_run.h"
#include "laketext/laketext_run.h"

int main(int argc, char** argv) {
  using namespace mirelund;
  const auto given = ArgumentsOf(argc, argv);
  const auto takes = [](std::string_view argument) { return argument == "-" || !argument.starts_with("-"); };
  if (const auto code = AnswerCommandLine(given, "laketext", kLaketextUsage, takes, std::cout, std::cerr)) {
    return *code;
  }
  const std::vector<std::string> arguments(given.begin(), given.end());
  return RunWithErrorReport([&] {
    // Run as root, the text and the map are read and written with the rights of the owner of
    // the map's directory (the map is the last argument of both commands).
    if (arguments.size() >= 2) ActAsOwnerOf(DirectoryOf(arguments.back()).Root(), arguments.back());
    return RunLaketext(arguments, std::cin, std::cout, std::cerr);
  });
}
