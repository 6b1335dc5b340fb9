/*
 * Tests how RunWithErrorReport reports an IoError on standard error and how ExitCodeOf turns its
 * number into an exit code, keeping the lock timeout, the sysexits range and numbers too wide for
 * eight bits apart.
 */
#include "common/error_report.h"

#include <gtest/gtest.h>
#include <sysexits.h>

#include <cerrno>

#include "common/writer_lock.h"

namespace mirelund {
namespace {

// The thrown IoError becomes the report's two lines, and since 100 fits in eight bits and lies
// outside 64 to 78, it is also the exit code.
TEST(ErrorReport, ReportsNumberFileAndReasonAndExitsWithTheNumber) {
  testing::internal::CaptureStderr();
  const int code = RunWithErrorReport([]() -> int { throw IoError(100, "FISHDAT.ABC", "too short"); });
  EXPECT_EQ(code, 100);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 100\nFISHDAT.ABC: too short\n");
}

TEST(ErrorReport, TheExitCodeTellsABusyDirectoryAndTheOtherCausesApart) {
  const struct {
    IoError error;
    int code;
  } cases[] = {
      {IoError(ENOENT, "score.dat", "cannot open"), ENOENT},
      {IoError(EACCES, "PLAYER.DAT", "cannot open"), EACCES},
      {IoError(EAGAIN, ".mirelund-lock", "another program is writing"), EX_TEMPFAIL},
      {IoError(EAGAIN, "maps/.mirelund-lock", "another program is writing"), EX_TEMPFAIL},
      {IoError(EAGAIN, "PLAYER.DAT", "changed while opened"), EAGAIN},
      {IoError(EOVERFLOW, "PLAYER.DAT", "too large"), EX_IOERR},
      {IoError(EX_USAGE, "x", "a number that reads as a wrong command line"), EX_IOERR},
      {IoError(EX_CONFIG, "x", "the last number sysexits uses"), EX_IOERR},
      {IoError(79, "x", "just above them"), 79},
      {IoError(kErrorShortRead, "FISHDAT.ABC", "too short"), kErrorShortRead},
      {IoError(4096, "x", "too wide"), 255},
  };
  // EAGAIN on the lock file gives 75 whether the name is bare or under a folder, but on another
  // file it stays 11; EOVERFLOW (75 on Linux) falls in the sysexits range and becomes 74.
  for (const auto& [error, code] : cases) {
    EXPECT_EQ(ExitCodeOf(error), code) << error.what();
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunWithErrorReport([]() -> int { throw IoError(EAGAIN, std::string(kLockFileName), "busy"); }),
            EX_TEMPFAIL);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 11\n.mirelund-lock: busy\n")
      << "the report keeps the error's own number";
}

}  // namespace
}  // namespace mirelund
