// The standard error report that ends a program after a file operation failed.
#pragma once

#include <functional>
#include <iosfwd>

#include "common/io_error.h"

namespace mirelund {

// Writes "Runtime error N" and a line naming the file and the reason, every byte of these
// two as its code page 437 glyph.
void WriteErrorReport(std::ostream& out, const IoError& error);

// Runs a program's body. An IoError ends it with the report on standard error and its
// number as the exit code (after `beforeReport`, which restores whatever the program took
// over); a refused root run (root_run.h) is told in one line and ends with 77 (EX_NOPERM);
// any other exception is reported the same way with the number 255.
int RunWithErrorReport(const std::function<int()>& body,
                       const std::function<void()>& beforeReport = {});

}  // namespace mirelund
