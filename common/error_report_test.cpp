#include "common/error_report.h"

#include <gtest/gtest.h>

namespace mirelund {
namespace {

TEST(ErrorReport, ReportsNumberFileAndReasonAndExitsWithTheNumber) {
  testing::internal::CaptureStderr();
  const int code = RunWithErrorReport([]() -> int { throw IoError(100, "FISHDAT.ABC", "too short"); });
  EXPECT_EQ(code, 100);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 100\nFISHDAT.ABC: too short\n");
}

}  // namespace
}  // namespace mirelund
