/*
 * Tests the whole maintenance run and its date line. The fixture writes lake maps and fish files
 * into a temporary directory and runs maintenance with a scripted random source. It then compares
 * the console bytes exactly and checks which files exist afterwards and their sizes. Each call to
 * Run builds a fresh directory object, console and random source, so one test can run maintenance
 * twice over the same files.
 */
#include "nightmaint/maintenance_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/support/temporary_directory.h"
#include "nightmaint/lake_job.h"
#include "nightmaint/test_support.h"
#include "tests/support/expect_io_error.h"

namespace mirelund {
namespace {

namespace fs = std::filesystem;

class MaintenanceRunTest : public ::testing::Test {
 protected:
  void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    temporary_.WriteBytes(name, bytes);
  }
  void WriteLake(const std::string& name, const LakeMapRecord& lake) { temporary_.WriteBytes(name, lake.Encode()); }
  // The run's console output after the screen's clearing, as a terminal gets it, or as a
  // cron mail or a log gets it.
  std::string Run(const GameDate& date = {2026, 1, 6, 0}, bool isTerminal = true) {
    GameDirectory directory(root_);
    std::ostringstream out;
    LineConsole console(out, isTerminal);
    // RunMaintenance rolls the weather as Below(3) + 1, so a first draw of 0 gives weather 1.
    ScriptedRandom random({0});  // sunny
    EXPECT_EQ(RunMaintenance(directory, console, random, date), 0);
    // Only a terminal console gets the clear-screen escape; off a terminal nothing comes before
    // the banner.
    const std::string clear = isTerminal ? "\x1b[2J\x1b[H" : "";
    EXPECT_EQ(out.str().substr(0, clear.size()), clear);
    return out.str().substr(clear.size());
  }

  TemporaryDirectory temporary_;
  // A reference into temporary_, so it must stay declared after temporary_, which is initialised
  // first.
  const fs::path& root_ = temporary_.Path();
};

TEST(DateAndForecastLine, PadsTheDayNameButNotTheDate) {
  // The day name is right-aligned to 15 columns ("Sun" gets 12 spaces). The 18-character forecast
  // label is right-aligned to 25, so it gets 7 spaces.
  EXPECT_EQ(DateAndForecastLine({2026, 1, 6, 0}, 1),
            "            Sun  Jan. 6, 2026       Weather Forcast :     Sunny    ");
  EXPECT_EQ(DateAndForecastLine({2026, 12, 25, 5}, 2),
            "             Fr  Dec. 25, 2026       Weather Forcast : Partly Cloudy");
}

TEST_F(MaintenanceRunTest, EmptyDirectoryEndsAfterTheBannerTouchingNothing) {
  // The run stops before the size checks and the daily jobs, so it creates no file.
  EXPECT_EQ(Run(), "            Mirelund Daily Maintenance v2.0\r\nNo Lakes in Directory - LAKEMAP.??? missing\r\n");
  EXPECT_TRUE(fs::is_empty(root_));
}

TEST_F(MaintenanceRunTest, OneNewLakeIsRestockedWithExactConsoleBytes) {
  LakeMapRecord lake = FlatLake(MakeCell(1, 2, 2, 6));
  lake.lakeName.SetText("Mud Pond");
  WriteLake("lakemap.mud", lake);
  // On a terminal each status is padded to 20 characters and ends in a bare carriage return, so it
  // overwrites the one before it on the same line.
  const std::string expected =
      "            Mirelund Daily Maintenance v2.0\r\n"
      "            Sun  Jan. 6, 2026       Weather Forcast :     Sunny    \r\n"
      "\r\n"
      "Checking players\r\n"
      "Getting winners of this weeks tournament\r\n"
      "Updateing Fishing Herald\r\n"
      "\r\n"
      "     Condition                      Lake               # of fish caught\r\n"
      " ----------------------------------------------------------------------------\r\n"
      "    Population Check             Mud Pond                  "
      "    Restocking\r"
      "    Fish Movement   \r"
      "    Moving Fish     \r"
      "    School Adjust   \r"
      "    Depth Adjust    \r"
      "    Saving Lake     \r"
      "    Finished        \r\n"
      "\r\n"
      "Lake Maintenace Complete\r\n";
  EXPECT_EQ(Run(), expected);
  // The new fish file takes the map's extension in upper case, at the full 9000 bytes.
  EXPECT_EQ(fs::file_size(root_ / "FISHDAT.MUD"), 9000u);

  // Off a terminal each line once, as the terminal shows it at the end, with a bare line feed.
  for (const auto& entry : fs::directory_iterator(root_)) {
    // Only the map is kept, so the second run starts from the same files and restocks again.
    if (entry.path().filename() != "lakemap.mud") fs::remove(entry.path());
  }
  EXPECT_EQ(Run({2026, 1, 6, 0}, /*isTerminal=*/false),
            "            Mirelund Daily Maintenance v2.0\n"
            "            Sun  Jan. 6, 2026       Weather Forcast :     Sunny    \n"
            "\n"
            "Checking players\n"
            "Getting winners of this weeks tournament\n"
            "Updateing Fishing Herald\n"
            "\n"
            "     Condition                      Lake               # of fish caught\n"
            " ----------------------------------------------------------------------------\n"
            "    Finished                     Mud Pond                      Restocking\n"
            "\n"
            "Lake Maintenace Complete\n");
}

TEST_F(MaintenanceRunTest, CountsTheFishGoneAndKeepsTheSurvivors) {
  const LakeMapRecord lake = FlatLake(MakeCell(1, 2, 2, 6));
  WriteLake("LAKEMAP.A", lake);
  FishPopulation population;
  // Slots 0..749 hold species 1 and the rest species 5. Emptying slot 10 and overweighting slot
  // 900 should leave two fish gone.
  for (int i = 0; i < 1500; ++i) population.slots[static_cast<std::size_t>(i)] = {300, 40, 9, i < 750 ? std::uint8_t{1} : std::uint8_t{5}};
  population.slots[10] = {};
  population.slots[900].weight = 943;  // the catfish limit: gone
  const auto bytes = population.Encode();
  WriteFile("fishdat.a", {bytes.begin(), bytes.end()});
  const std::string output = Run();
  // An unnamed lake shows as "Lake No Name", padded to the lake column.
  EXPECT_NE(output.find("    Population Check             Lake No Name" + std::string(14, ' ') + "    2\r"),
            std::string::npos)
      << output;
  EXPECT_TRUE(fs::exists(root_ / "fishdat.a"));  // the existing spelling is kept
  EXPECT_FALSE(fs::exists(root_ / "FISHDAT.A"));
}

TEST_F(MaintenanceRunTest, ShortFishFileIsAnErrorAndShortLakeMapIsSkipped) {
  WriteLake("LAKEMAP.AAA", FlatLake(MakeCell(1, 2, 2, 6)));
  WriteFile("LAKEMAP.BBB", std::vector<std::uint8_t>(100, 0));
  WriteFile("FISHDAT.BBB", std::vector<std::uint8_t>{1, 2, 3});
  const std::string output = Run();
  // A short map is reported and skipped, and its 3-byte fish file stays as it was; the whole lake
  // beside it is still maintained.
  EXPECT_NE(output.find("    Skipped: LAKEMAP.BBB is not a whole lake map (100 of 2430 bytes)\r\n"), std::string::npos);
  EXPECT_EQ(fs::file_size(root_ / "FISHDAT.BBB"), 3u);
  EXPECT_EQ(fs::file_size(root_ / "FISHDAT.AAA"), 9000u);

  WriteFile("FISHDAT.AAA", std::vector<std::uint8_t>(8999, 0));
  // One byte short of 9000 throws, and the file is left at its old size.
  ExpectIoError([&] { Run(); }, kErrorShortRead, "FISHDAT.AAA");  // a short fish file ends the run
  EXPECT_EQ(fs::file_size(root_ / "FISHDAT.AAA"), 8999u);
}

TEST_F(MaintenanceRunTest, OnlyTheFirstTwentyLakesAreMaintained) {
  for (int i = 0; i < 25; ++i) {
    char tag[4];
    // The tags L00..L24 need three characters plus the terminator, which fits tag[4].
    std::snprintf(tag, sizeof tag, "L%02d", i);
    WriteLake(std::string("LAKEMAP.") + tag, FlatLake(MakeCell(1, 2, 2, 6)));
  }
  const std::string output = Run();
  std::size_t finished = 0;
  for (std::size_t at = output.find("Finished"); at != std::string::npos; at = output.find("Finished", at + 1)) ++finished;
  // kMostLakes caps the search at 20, so only L00..L19 are maintained.
  EXPECT_EQ(finished, 20u);
  EXPECT_TRUE(fs::exists(root_ / "FISHDAT.L19"));
  EXPECT_FALSE(fs::exists(root_ / "FISHDAT.L20"));
}

}  // namespace
}  // namespace mirelund
