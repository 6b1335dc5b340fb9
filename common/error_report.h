// The standard error report that ends a program after a file operation failed.
#pragma once

#include <functional>
#include <iosfwd>

#include "common/io_error.h"

namespace mirelund {

// Writes "Runtime error N" and a line naming the file and the reason, every byte of these
// two as its code page 437 glyph.
void WriteErrorReport(std::ostream& out, const IoError& error);

// The exit code an IoError ends a program with: 75 (EX_TEMPFAIL) when another program held
// the writers' lock of the game directory for longer than the wait (error 11 on the lock
// file), so a scheduler can tell "try again later" from a fault; otherwise the error number,
// the system's errno as the game's programs always ended with, but 74 (EX_IOERR) for a number
// of 64 to 78, which the other causes' codes (sysexits) use, and 255 for one that does not fit
// in eight bits.
int ExitCodeOf(const IoError& error);

// Runs a program's body. An IoError ends it with the report on standard error and
// ExitCodeOf as the exit code (after `beforeReport`, which restores whatever the program took
// over); a refused root run (root_run.h) is told in one line and ends with 77 (EX_NOPERM);
// any other exception is reported the same way with the number 255.
int RunWithErrorReport(const std::function<int()>& body,
                       const std::function<void()>& beforeReport = {});

}  // namespace mirelund
