/*
 * Runs the laketext command. RunLaketext checks the words through WrongLaketextCommand and then
 * hands them to show or make. Show reads one lake map record and writes LakeToText of it to
 * standard output. Make reads a text from a file or from standard input, parses it with
 * LakeFromText, warns of oddities, and only then replaces the map under the writer lock. A fault
 * in the text is reported with its line and column and returns 1; a file failure is thrown as
 * IoError, naming the file as the sysop typed it.
 */
#include "laketext/laketext_run.h"

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string_view>

#include "common/command_line.h"
#include "common/cp437.h"
#include "common/file_replacement.h"
#include "common/io_error.h"
#include "common/lake_files.h"
#include "common/lake_map.h"
#include "common/species.h"
#include "common/warnings.h"
#include "common/writer_lock.h"
#include "laketext/lake_text.h"

namespace mirelund {

const char* const kLaketextUsage =
    "Usage: laketext show LAKEMAP.ABC\n"
    "       laketext make TEXT LAKEMAP.ABC\n"
    "       laketext --help | --version\n"
    "\n"
    "show writes the lake map as text on standard output: its name, type and boat start,\n"
    "then a grid of depths and a grid of covers, one character per cell.\n"
    "make writes the lake map from such a text (TEXT \"-\" reads standard input), replacing\n"
    "the map whole; where the text gives no ratings they are computed as lakeedit's save\n"
    "computes them. The lake's fish file is left as it is. A fault in the text is shown with\n"
    "its line and column, and then no file is written. The text's form: laketext(1).\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n";

namespace {

// A lake text is a few kilobytes; anything this long is not one.
constexpr std::size_t kLongestText = 1 << 20;

// Keeps the argument as typed, for messages, beside the directory and bare name that reads and
// writes go through.
struct FilePlace {
  std::filesystem::path shown;  // as the sysop gave it
  GameDirectory directory;
  std::string name;
};

FilePlace PlaceOf(const std::string& argument) {
  const std::filesystem::path path(argument);
  return {path, DirectoryOf(path), path.filename().string()};
}

// Runs `work`, naming the file in a failure as the sysop gave it.
template <typename Work>
auto NamingFile(const FilePlace& place, Work work) {
  try {
    return work();
  } catch (const IoError& error) {
    throw NamedInFolder(error, place.shown.parent_path());
  }
}

std::string ReadText(const std::string& argument, std::istream& in) {
  std::string text;
  if (argument == "-") {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) throw IoError(EIO, "(standard input)", "read: Input/output error");
  } else {
    const FilePlace place = PlaceOf(argument);
    const std::vector<std::uint8_t> bytes =
        NamingFile(place, [&] { return place.directory.Read(place.name, kLongestText + 1).BytesOrThrow(); });
    text.assign(bytes.begin(), bytes.end());
  }
  // The same limit holds for standard input, which has already been read whole.
  if (text.size() > kLongestText) {
    throw IoError(EFBIG, argument, "longer than a megabyte: not a lake text");
  }
  return text;
}

// These are warnings only: the map is still written as the text gave it.
void WarnOfOddities(const LakeMapBytes& bytes, const std::string& mapName) {
  const LakeMapRecord lake = LakeMapRecord::Decode(bytes);
  if (!IsLakeType(lake.lakeType)) {
    Warn(mapName + ": lake type " + std::to_string(lake.lakeType) +
         " is not one of 1..11; the game stocks no fish in it, and lakeedit's save makes it 1");
  }
  // The index is checked before Cell reads it, so a boat start past the map is never looked up.
  if (!IsCellIndex(lake.boatStart)) {
    Warn(mapName + ": the boat starts outside the map (cell " + std::to_string(lake.boatStart) + ")");
  } else if (lake.Cell(lake.boatStart) == kLandCell) {
    Warn(mapName + ": the boat starts on land (row " + std::to_string(RowOfCell(lake.boatStart)) + ", column " +
         std::to_string(ColumnOfCell(lake.boatStart)) + "); lakeedit's save moves it to the first water cell");
  }
  // The test every program finds its lakes by.
  const std::string name = std::filesystem::path(mapName).filename().string();
  // Only the file name part is tested, so a map given with a folder path is judged by its name
  // alone.
  if (!MatchesWildcard(kLakeMapPattern, name) || LakeTagOf(name).empty()) {
    Warn(mapName + ": the game and its programs find lakes only as LAKEMAP. and a tag of 1 to 3 characters");
  }
}

int Show(const std::string& mapArgument, std::ostream& out) {
  const FilePlace place = PlaceOf(mapArgument);
  const LakeMapBytes bytes =
      NamingFile(place, [&] { return place.directory.ReadRecord<kLakeMapRecordSize>(place.name); });
  // Flushing and checking here makes a failed write to standard output end in an error, not in
  // status 0.
  out << LakeToText(bytes, place.name) << std::flush;
  if (!out) throw IoError(EIO, "(standard output)", "write: Input/output error");
  return 0;
}

// A line of ours on standard error. It quotes the sysop's arguments and, in a fault of a lake
// text, the text's own bytes: all are shown as glyphs, so none acts on the terminal.
void Complain(std::ostream& err, std::string_view text) { err << "laketext: " << Cp437ToUtf8(text) << '\n'; }

int Make(const std::string& textArgument, const std::string& mapArgument, std::istream& in, std::ostream& err) {
  const std::string text = ReadText(textArgument, in);
  // Parsing comes before any lock or write, so a text with a fault leaves the existing map
  // untouched.
  LakeMapBytes bytes{};
  try {
    bytes = LakeFromText(text);
  } catch (const LakeTextError& error) {
    // Shown as SOURCE:LINE:COLUMN: message, with "(standard input)" standing for "-".
    Complain(err, (textArgument == "-" ? "(standard input)" : textArgument) + ':' + std::to_string(error.Line()) +
                      ':' + std::to_string(error.Column()) + ": " + error.what());
    Complain(err, mapArgument + " was not written");
    err << std::flush;
    return 1;
  }
  WarnOfOddities(bytes, mapArgument);
  const FilePlace place = PlaceOf(mapArgument);
  NamingFile(place, [&] {
    // The lock lives until the lambda ends, so it covers the whole replacement.
    const WriterLock lock = LockForSave(place.directory);
    Replace(place.directory, place.name, bytes);
  });
  return 0;
}

}  // namespace

// Returns the complaint about a wrong command line, or nothing when it is right. The counts
// include the command word, so show takes 2 words and make takes 3.
std::optional<std::string> WrongLaketextCommand(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return "say show or make";
  const std::string& command = arguments[0];
  if (command == "show") {
    if (arguments.size() != 2) return "show takes one lake map";
    return std::nullopt;
  }
  if (command == "make") {
    if (arguments.size() != 3) return "make takes a text and a lake map";
    return std::nullopt;
  }
  return "unknown command: " + command;
}

int RunLaketext(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err) {
  if (const std::optional<std::string> wrong = WrongLaketextCommand(arguments)) {
    return RefuseCommandLine("laketext", *wrong, kLaketextUsage, err);
  }
  // The words were checked above, so [0] exists, and anything other than show is make with its
  // three words.
  if (arguments[0] == "show") return Show(arguments[1], out);
  return Make(arguments[1], arguments[2], in, err);
}

}  // namespace mirelund
