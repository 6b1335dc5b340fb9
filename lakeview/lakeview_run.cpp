/*
 * Turns the command line into a request, reads the lake map and its fish file, and writes the PNG
 * picture, the ANSI picture or both, with a summary line for each. RunLakeview reads first, then
 * checks every asked path against the data files before writing anything. A bad second path
 * therefore stops the run before the first picture is written. File errors travel as IoError,
 * which ReadLakePicture rethrows with the map's folder attached.
 */
#include "lakeview/lakeview_run.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <ostream>

#include "common/command_line.h"
#include "common/cp437.h"
#include "common/file_replacement.h"
#include "common/lake_files.h"
#include "lakeview/ansi_picture.h"
#include "lakeview/png_picture.h"

namespace mirelund {

const std::string_view kLakeviewUsage =
    "Usage: lakeview LAKEMAP.TAG {-o PICTURE.png | --ans PICTURE.ans}...\n"
    "       lakeview --help | --version\n"
    "\n"
    "Draws a lake of the Mirelund fishing door: depth, land, cover and the boat start from\n"
    "the lake map, and every fish of the lake's fish file (FISHDAT.TAG beside the map), with\n"
    "a legend of the species and their counts. At least one picture must be asked for.\n"
    "\n"
    "  -o, --output FILE  write the picture as a PNG image\n"
    "  --ans FILE         write it as an ANSI bulletin in code page 437, 79 columns,\n"
    "                     for callers\n"
    "  --help             show this text and end\n"
    "  --version          show the version and end\n"
    "\n"
    "A line for each picture written says what it shows. The game's files are only read:\n"
    "a picture is never written over the lake map or its fish file.\n";

ParsedCommandLine ParseLakeviewArguments(int argc, char** argv, std::ostream& out, std::ostream& err) {
  static constexpr ProgramOption kOptions[] = {{"output", 'o', true}, {"ans", '\0', true}};
  // One operand at most is taken; by the tests, a second one is refused as an unknown argument.
  const CommandLine line = ReadCommandLine(argc, argv, kOptions, 1);
  // AnswerCommandLine gives an exit code when it has already answered --help or --version or
  // refused a wrong line. Only an empty result goes on to build a request.
  if (const auto code = AnswerCommandLine(line, "lakeview", kLakeviewUsage, out, err)) return {{}, *code};
  const auto refuse = [&](std::string_view why) {
    // Each refusal returns no request and the exit code RefuseCommandLine gives, which the tests
    // show as 64 with the usage on err.
    return ParsedCommandLine{{}, RefuseCommandLine("lakeview", why, kLakeviewUsage, err)};
  };
  if (line.operands.empty()) return refuse("no lake map given");
  // An option missing from the line leaves its path empty; either option alone is enough.
  LakeviewRequest request{line.operands[0], line.Value("output"), line.Value("ans")};
  if (!request.pngPath && !request.ansPath) return refuse("no picture asked for (-o or --ans)");
  return {request, 0};
}

LakePicture ReadLakePicture(const std::string& mapPath) {
  const std::filesystem::path path(mapPath);
  const std::filesystem::path folder = path.parent_path();
  const GameDirectory directory = DirectoryOf(path);
  const std::string mapName = path.filename().string();
  LakePicture picture;
  try {
    // The map is read for its fixed record size; by the tests, longer files are accepted and
    // shorter ones throw.
    const FileRead map = directory.Read(mapName, kLakeMapRecordSize);
    picture.lake = LakeMapRecord::Decode(map.Record<kLakeMapRecordSize>());
    // The fish file name is built from the map's name as read. If no fish file is found, that name
    // is kept so the summary can say what was looked for.
    picture.fishFileName = FishFileNameFor(map.name);
    FileRead fish = directory.Read(picture.fishFileName, kFishPopulationSize);
    if (fish.Missing()) return picture;
    // When the file is found, its name is replaced by the spelling it has on disk, such as
    // FishDat.Abc.
    picture.fishFileName = fish.name;
    picture.fish = FishPopulation::Decode(fish.Record<kFishPopulationSize>());
  } catch (const IoError& error) {
    // The error is rethrown through NamedInFolder so the report names the file inside the map's
    // folder.
    throw NamedInFolder(error, folder);
  }
  return picture;
}

void WritePicture(const std::string& path, std::span<const std::uint8_t> bytes) {
  WriteMadeFile({}, path, "picture", bytes);
}

namespace {

// The file a picture path would replace, as the directory spells it, if there is one.
std::optional<std::filesystem::path> ExistingFileAt(const std::string& path) {
  const std::filesystem::path full(path);
  const std::optional<std::string> spelling = DirectoryOf(full).FindExisting(full.filename().string());
  if (!spelling) return std::nullopt;
  // A bare file name has no parent, so "." stands for the current folder. The result joins that
  // folder with the name as the directory spells it.
  return (full.has_parent_path() ? full.parent_path() : std::filesystem::path(".")) / *spelling;
}

// A picture never replaces the files it is drawn from: a slip of the command line
// (`-o LAKEMAP.CLR`) would otherwise put a PNG where the game reads its lake.
void RefuseDataFile(const std::string& picturePath, const std::string& mapPath, const std::string& fishFileName) {
  const std::optional<std::filesystem::path> target = ExistingFileAt(picturePath);
  // A picture path with no existing file cannot lie over a data file, so nothing more is checked.
  if (!target) return;
  const std::filesystem::path mapFolder = std::filesystem::path(mapPath).parent_path();
  for (const std::optional<std::filesystem::path>& data :
       {ExistingFileAt(mapPath), ExistingFileAt((mapFolder / fishFileName).string())}) {
    // equivalent is called with an error code, so a failure to compare throws nothing and counts
    // as not the same file.
    std::error_code ignored;
    if (data && std::filesystem::equivalent(*target, *data, ignored)) {
      throw IoError(EINVAL, picturePath, "cannot write a picture over the lake's own data file");
    }
  }
}

}  // namespace

int RunLakeview(const LakeviewRequest& request, std::ostream& out) {
  const LakePicture picture = ReadLakePicture(request.mapPath);
  // Both paths are checked before either picture is written.
  for (const std::optional<std::string>& path : {request.pngPath, request.ansPath}) {
    if (path) RefuseDataFile(*path, request.mapPath, picture.fishFileName);
  }
  if (request.pngPath) {
    WritePicture(*request.pngPath, PngPicture(picture, *request.pngPath));
    // The summary is built in code page 437 and converted to UTF-8 for the terminal.
    out << Cp437ToUtf8(SummaryLine(*request.pngPath, picture)) << '\n';
  }
  if (request.ansPath) {
    const std::string ansi = AnsiPicture(picture);
    // The ANSI text is written as its raw bytes, with no conversion.
    WritePicture(*request.ansPath, std::span(reinterpret_cast<const std::uint8_t*>(ansi.data()), ansi.size()));
    out << Cp437ToUtf8(SummaryLine(*request.ansPath, picture)) << '\n';
  }
  out << std::flush;
  return 0;
}

}  // namespace mirelund
