#include "console/terminal_program.h"

#include <iostream>
#include <string>

#include "common/error_report.h"
#include "console/ansi_terminal.h"

namespace mirelund {

std::optional<TerminalEncoding> ParseTerminalOptions(std::span<char*> arguments) {
  TerminalEncoding encoding = TerminalEncoding::Utf8;
  for (const char* argument : arguments) {
    if (std::string_view(argument) == "--cp437") {
      encoding = TerminalEncoding::Cp437;
    } else {
      return std::nullopt;
    }
  }
  return encoding;
}

void WriteTerminalUsage(std::ostream& out, std::string_view programName) {
  out << "Usage: " << programName << " [--cp437]\n"
      << "  --cp437  send the screen as raw code page 437 bytes (for an ANSI-BBS client)\n"
      << "           instead of UTF-8\n";
}

int RunOnTerminal(std::string_view programName, int argc, char** argv, const std::function<int(Crt&)>& body) {
  const auto encoding = ParseTerminalOptions(std::span<char*>(argv + 1, argc > 1 ? static_cast<std::size_t>(argc - 1) : 0));
  if (!encoding) {
    WriteTerminalUsage(std::cerr, programName);
    return 2;
  }
  AnsiTerminal terminal(*encoding);
  try {
    terminal.Start();
  } catch (const TerminalUnavailable& problem) {
    std::cerr << programName << ": " << problem.what() << '\n';
    return 1;
  }
  Crt crt(terminal);
  return RunWithErrorReport(
      [&] {
        const int code = body(crt);
        crt.Flush();
        terminal.Restore();
        return code;
      },
      [&] { terminal.Restore(); });
}

}  // namespace mirelund
