// The frame of every full-screen program: its command line (--cp437, --help, --version), the
// real terminal taken over and given back on every way out, and the standard error report
// after it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/crt.h"

namespace mirelund {

struct TerminalProgram {
  std::string_view name;
  // What the program does, for the usage text: whole lines, each ended by a line feed.
  std::string_view purpose;
  // Works on the files of the current directory: run as root, it becomes the directory's
  // owner first (root_run.h).
  bool worksInCurrentDirectory = false;
};

// The usage text of a full-screen program.
std::string TerminalUsage(const TerminalProgram& program);

// Answers --help and --version, then runs `body` on the real terminal and returns the
// program's exit code: the body's own, the error report's number (written after the terminal
// is given back, 75 for a save that found the directory busy), 64 (EX_USAGE) for a wrong
// command line or when there is no usable terminal, 77 for a root run refused before the
// terminal is taken (worksInCurrentDirectory).
int RunOnTerminal(const TerminalProgram& program, int argc, char** argv, const std::function<int(Crt&)>& body);

}  // namespace mirelund
