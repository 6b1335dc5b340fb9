#include "common/error_report.h"

#include <sysexits.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>

#include "common/cp437.h"
#include "common/root_run.h"
#include "common/writer_lock.h"

namespace mirelund {

void WriteErrorReport(std::ostream& out, const IoError& error) {
  // The file name, and a reason that may name more files, are shown as glyphs: a name planted
  // in the game directory never reaches the terminal as control codes.
  out << error.RuntimeErrorLine() << '\n'
      << Cp437ToUtf8(error.File()) << ": " << Cp437ToUtf8(error.Reason()) << '\n';
}

int ExitCodeOf(const IoError& error) {
  const int code = error.Code();
  // The lock file's name may come with the folder a program was given (laketext's maps).
  if (code == EAGAIN && std::filesystem::path(error.File()).filename() == kLockFileName) return EX_TEMPFAIL;
  if (code >= EX__BASE && code <= EX__MAX) return EX_IOERR;
  // Exit codes are eight bits wide; a number that does not fit still fails the run.
  return code > 0 && code < 256 ? code : 255;
}

int RunWithErrorReport(const std::function<int()>& body, const std::function<void()>& beforeReport) {
  auto report = [&](const IoError& error) {
    if (beforeReport) beforeReport();
    std::cout.flush();
    std::fflush(stdout);
    WriteErrorReport(std::cerr, error);
    std::cerr.flush();
    return ExitCodeOf(error);
  };
  try {
    return body();
  } catch (const IoError& error) {
    return report(error);
  } catch (const RefusedRootRun& refusal) {
    if (beforeReport) beforeReport();
    std::cout.flush();
    std::cerr << program_invocation_short_name << ": " << Cp437ToUtf8(refusal.what()) << std::endl;
    return EX_NOPERM;
  } catch (const std::bad_alloc&) {
    return report(IoError(ENOMEM, "(memory)", "out of memory"));
  } catch (const std::exception& error) {
    return report(IoError(255, "(program)", error.what()));
  }
}

}  // namespace mirelund
