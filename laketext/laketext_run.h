// The laketext program's work: a lake map shown as text, or made from one.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mirelund {

// The usage text that --help shows.
extern const char* const kLaketextUsage;

// What is wrong with the arguments after the options, for the usage line; nothing for
// `show MAP` and `make TEXT MAP`.
std::optional<std::string> WrongLaketextCommand(const std::vector<std::string>& arguments);

// Runs `laketext show MAP` or `laketext make TEXT MAP` (the arguments after the program's
// name); `in` stands for a TEXT of "-". File errors are thrown as IoError, for the standard
// error report; a fault in the text is reported on `err` with its line and column, and
// nothing is written. A wrong command is refused with the usage on `err` and exit code 64.
// Returns the exit code.
int RunLaketext(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                std::ostream& err);

}  // namespace mirelund
