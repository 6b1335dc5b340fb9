// The lakeview program: its command line, the files it reads, the pictures it writes.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lakeview/lake_picture.h"

namespace mirelund {

extern const std::string_view kLakeviewUsage;

// What the command line asks for: the lake map and one or both pictures.
struct LakeviewRequest {
  std::string mapPath;
  std::optional<std::string> pngPath;
  std::optional<std::string> ansPath;
};

// Reads the command line (argv[0] the program's name; getopt_long may reorder argv): --help and --version are answered on
// `out`, a wrong command line gets the usage on `err`; then the exit code is set and nothing
// is to be drawn.
struct ParsedCommandLine {
  std::optional<LakeviewRequest> request;
  int exitCode = 0;
};
ParsedCommandLine ParseLakeviewArguments(int argc, char** argv, std::ostream& out, std::ostream& err);

// Reads the lake map at `mapPath` (its name matched without regard to case in its folder)
// and the fish file FISHDAT.<tag> beside it. A map shorter than its record, a fish file
// shorter than its record, or a file that cannot be read throws IoError.
LakePicture ReadLakePicture(const std::string& mapPath);

// Writes a picture whole through a scratch file in the target's folder renamed into place:
// a failed run leaves no half picture. `path` is relative to the current directory or
// absolute.
void WritePicture(const std::string& path, std::span<const std::uint8_t> bytes);

// Draws what was asked, prints a summary line for each picture on `out`, returns the exit
// code; a file error throws IoError.
int RunLakeview(const LakeviewRequest& request, std::ostream& out);

}  // namespace mirelund
