// The frame of every full-screen program: its command line (--cp437), the real terminal
// taken over and given back on every way out, and the standard error report after it.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string_view>

#include "console/crt.h"
#include "console/key_decoder.h"

namespace mirelund {

// The options every full-screen program takes. Nothing when the command line is wrong.
std::optional<TerminalEncoding> ParseTerminalOptions(std::span<char*> arguments);
void WriteTerminalUsage(std::ostream& out, std::string_view programName);

// Runs `body` on the real terminal and returns the program's exit code: the body's own,
// the error report's number (written after the terminal is given back), 1 when there is no
// usable terminal, 2 for a wrong command line.
int RunOnTerminal(std::string_view programName, int argc, char** argv, const std::function<int(Crt&)>& body);

}  // namespace mirelund
