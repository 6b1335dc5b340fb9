// The laketext program's work: a lake map shown as text, or made from one.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace mirelund {

// The usage text that --help shows.
extern const char* const kLaketextUsage;

// Runs `laketext show MAP` or `laketext make TEXT MAP` (the arguments after the program's
// name); `in` stands for a TEXT of "-". File errors are thrown as IoError, for the standard
// error report; a fault in the text is reported on `err` with its line and column, and
// nothing is written. Returns the exit code.
int RunLaketext(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                std::ostream& err);

}  // namespace mirelund
