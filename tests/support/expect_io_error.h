// Checks, in a test, that an action ends in the standard error report's IoError.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "common/io_error.h"

namespace mirelund {

// Runs `action`, which must end in an IoError of error number `code` naming `file` (any file
// when `file` is empty). The caller's SCOPED_TRACE says which case failed.
template <typename Action>
void ExpectIoError(Action&& action, int code, std::string_view file = {}) {
  try {
    action();
    ADD_FAILURE() << "no IoError; expected error " << code;
  } catch (const IoError& error) {
    EXPECT_EQ(error.Code(), code) << error.what();
    if (!file.empty()) {
      EXPECT_EQ(error.File(), file);
    }
  }
}

}  // namespace mirelund
