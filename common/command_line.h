// What every program answers on its command line before it touches a file: --help, --version
// and an argument it does not take.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mirelund {

// The arguments after the program's name (none when even the name is missing).
inline std::span<char* const> ArgumentsOf(int argc, char** argv) {
  return argc > 1 ? std::span<char* const>(argv + 1, static_cast<std::size_t>(argc - 1)) : std::span<char* const>();
}

// The line --version prints: "nightmaint (Mirelund support programs) 1.1.0".
std::string VersionLine(std::string_view programName);

// Looks at the arguments (without the program name) in order: --help writes `usage` to `out`,
// --version the version line, and both end the program with 0; the first argument that
// `takes` refuses is named on `err` above `usage` and ends the program with 2. Nothing when
// the program is to run.
std::optional<int> AnswerCommandLine(std::span<char* const> arguments, std::string_view programName,
                                     std::string_view usage, const std::function<bool(std::string_view)>& takes,
                                     std::ostream& out, std::ostream& err);

}  // namespace mirelund
