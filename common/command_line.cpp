#include "common/command_line.h"

#include <ostream>

#include "common/cp437.h"
#include "common/version.h"

namespace mirelund {

std::string VersionLine(std::string_view programName) {
  return std::string(programName) + " (Mirelund support programs) " + std::string(kVersion);
}

std::optional<int> AnswerCommandLine(std::span<char* const> arguments, std::string_view programName,
                                     std::string_view usage, const std::function<bool(std::string_view)>& takes,
                                     std::ostream& out, std::ostream& err) {
  for (const char* argument : arguments) {
    const std::string_view option(argument);
    if (option == "--help") {
      out << usage << std::flush;
      return 0;
    }
    if (option == "--version") {
      out << VersionLine(programName) << std::endl;
      return 0;
    }
    if (!takes || !takes(option)) {
      // The argument is echoed as glyphs: bytes given on a command line are no safer than a file's.
      err << programName << ": unknown argument: " << Cp437ToUtf8(option) << "\n\n" << usage << std::flush;
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace mirelund
