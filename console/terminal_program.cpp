#include "console/terminal_program.h"

#include <iostream>

#include "common/command_line.h"
#include "common/error_report.h"
#include "common/root_run.h"
#include "common/warnings.h"
#include "console/ansi_terminal.h"

namespace mirelund {

namespace {

constexpr ProgramOption kRawOption[] = {{"cp437"}};

}  // namespace

std::string TerminalUsage(const TerminalProgram& program) {
  const std::string name(program.name);
  return "Usage: " + name + " [--cp437]\n" +
         "       " + name + " --help | --version\n\n" + std::string(program.purpose) +
         "It needs a terminal of at least 80 x 25 characters.\n\n"
         "  --cp437    send the screen as raw code page 437 bytes (for an ANSI-BBS client)\n"
         "             instead of UTF-8\n"
         "  --help     show this text and end\n"
         "  --version  show the version and end\n";
}

int RunOnTerminal(const TerminalProgram& program, int argc, char** argv, const std::function<int(Crt&)>& body) {
  const CommandLine line = ReadCommandLine(argc, argv, kRawOption);
  if (const auto code = AnswerCommandLine(line, program.name, TerminalUsage(program), std::cout, std::cerr)) {
    return *code;
  }
  const bool raw = line.Has("cp437");
  if (program.worksInCurrentDirectory) {
    // Before the terminal is taken over, so that a refusal reads as a plain line.
    const int code = RunWithErrorReport([] {
      ActAsOwnerOf(".");
      return 0;
    });
    if (code != 0) return code;
  }
  AnsiTerminal terminal(raw ? TerminalEncoding::Cp437 : TerminalEncoding::Utf8);
  try {
    // Left while the terminal was still too small: nothing was done, nothing went wrong.
    if (!terminal.Start()) return 0;
  } catch (const TerminalUnavailable& problem) {
    // Started without a (usable) terminal, from cron or with its output redirected, is a
    // wrong way to call the program, not a file fault.
    std::cerr << program.name << ": " << problem.what() << '\n';
    return kExitUsage;
  }
  // Warnings wait for the terminal to be given back: written now, they would land in the picture.
  HoldWarnings();
  auto giveBack = [&] {
    terminal.Restore();
    ReleaseWarnings();
  };
  Crt crt(terminal);
  return RunWithErrorReport(
      [&] {
        const int code = body(crt);
        crt.Flush();
        giveBack();
        return code;
      },
      giveBack);
}

}  // namespace mirelund
