// A test fixture that works in a fresh directory of its own, removed at the end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temporary_directory.h"

namespace mirelund {

class DirectoryTest : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& content) { temporary_.WriteFile(name, content); }
  TemporaryDirectory temporary_;
  const std::filesystem::path& root_ = temporary_.Path();
};

}  // namespace mirelund
