// A temporary game directory, a console captured in a string and a run on a chosen day, for
// the tests of the daily jobs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "nightmaint/run_state.h"
#include "tests/support/temporary_directory.h"

namespace mirelund {

class JobTest : public ::testing::Test {
 protected:
  // 2026-12-05 is a Saturday; the days after it run through the week.
  static GameDate Day(int dayOfMonth) {
    return GameDate{2026, 12, static_cast<std::uint16_t>(dayOfMonth),
                    static_cast<std::uint16_t>((dayOfMonth + 1) % 7)};
  }


  // A run on the given date with the given weather; its console output goes to Output().
  MaintenanceRun Run(GameDate date, std::uint8_t weather = 2) {
    output_.str("");
    return MaintenanceRun{directory_, console_, random_, date, weather};
  }
  std::string Output() const { return output_.str(); }

  void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(root_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
  }
  void WriteFile(const std::string& name, const std::string& text) {
    WriteFile(name, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  std::vector<std::uint8_t> ReadFile(const std::string& name) const {
    std::ifstream in(root_ / name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  std::string ReadText(const std::string& name) const {
    const auto bytes = ReadFile(name);
    return std::string(bytes.begin(), bytes.end());
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(root_ / name); }
  // The names in the directory, to show that no scratch file was left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  TemporaryDirectory temporary_;
  const std::filesystem::path& root_ = temporary_.Path();
  GameDirectory directory_{temporary_.Path()};
  std::ostringstream output_;
  LineConsole console_{output_, true};  // the game's own bytes
  Random random_{1};
};

}  // namespace mirelund
