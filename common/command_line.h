// What every program answers on its command line before it touches a file: --help, --version
// and a command line it does not take. Command lines are read by the C library's getopt_long,
// so they take the forms every Linux tool takes: `--ans=FILE` and `--ans FILE`, `-oFILE` and
// `-o FILE`, options before or after the other arguments, `--` before arguments that start with
// a dash, and `-` as an argument of its own.
#pragma once

#include <sysexits.h>

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirelund {

// The exit code of a wrong command line, in every program.
constexpr int kExitUsage = EX_USAGE;

// An option a program takes beside --help and --version.
struct ProgramOption {
  std::string_view longName;  // without the dashes
  char shortName = '\0';      // '\0' for none
  bool takesValue = false;
};

struct CommandLine {
  enum class Asks { Run, Help, Version, Wrong };
  Asks asks = Asks::Run;
  // For Wrong: what is wrong, with the sysop's bytes as they were given.
  std::string wrong;
  // The options given, by long name, in order, with their values.
  std::vector<std::pair<std::string_view, std::string>> options;
  // The other arguments, in order.
  std::vector<std::string> operands;

  bool Has(std::string_view longName) const;
  // The value of the option given last under that name.
  std::optional<std::string> Value(std::string_view longName) const;
};

// Reads the arguments (argv[0] the program's name). --help and --version win wherever they
// stand before a `--`, whatever else is wrong; otherwise the first unknown option, an option
// without its value, or an operand beyond `mostOperands` makes the line Wrong. getopt_long may
// reorder argv.
CommandLine ReadCommandLine(int argc, char** argv, std::span<const ProgramOption> options = {},
                            std::size_t mostOperands = 0);

// The line --version prints first: "nightmaint (Mirelund support programs) 1.2.0".
std::string VersionLine(std::string_view programName);
// All of --version: that line, the copyright, the licence and the warranty.
std::string VersionText(std::string_view programName);
// The lines every --help ends with: where to report bugs, the home page.
std::string HelpTrailer();

// Ends a wrong command line: "program: what" and the usage (with the help's trailer) on
// `err`; the sysop's bytes in `what` are shown as glyphs. Returns kExitUsage.
int RefuseCommandLine(std::string_view programName, std::string_view what, std::string_view usage, std::ostream& err);

// Answers Help, Version and Wrong: the usage and its trailer, or the version, on `out` (exit
// code 0); a wrong line refused on `err`. Nothing when the program is to run.
std::optional<int> AnswerCommandLine(const CommandLine& line, std::string_view programName, std::string_view usage,
                                     std::ostream& out, std::ostream& err);

}  // namespace mirelund
