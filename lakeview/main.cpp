// The lake picture program: a lake map and its fish drawn as a PNG image or an ANSI bulletin.
#include <iostream>

#include "common/game_directory.h"
#include "common/error_report.h"
#include "common/root_run.h"
#include "lakeview/lakeview_run.h"

int main(int argc, char** argv) {
  using namespace mirelund;
  const ParsedCommandLine parsed = ParseLakeviewArguments(argc, argv, std::cout, std::cerr);
  if (!parsed.request) return parsed.exitCode;
  return RunWithErrorReport([&] {
    // Run as root, the map and the pictures are read and written with the rights of the owner
    // of the map's directory.
    ActAsOwnerOf(DirectoryOf(parsed.request->mapPath).Root(), parsed.request->mapPath);
    return RunLakeview(*parsed.request, std::cout);
  });
}
