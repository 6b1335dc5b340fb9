/*
 * Tests PLINE.CFG reading and writing: the exact default file, write-then-read round trips, the
 * parse rules case by case, and files that cannot be opened or written. Each file test works in
 * its own TemporaryDirectory and inspects the directory afterwards for leftover scratch files, the
 * file's name and its permissions.
 */
#include "doorcfg/door_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temporary_directory.h"

namespace mirelund {
namespace {


// The exact bytes ConfigFileText gives for the defaults, with every line ended by CR LF.
const std::string kDefaultFile =
    ";\r\n"
    ";   PLINE.CFG door configuration file\r\n"
    ";\r\n"
    ";   the ; (semi-colon), as first character\r\n"
    ";   in line, denotes a remark or spacing line. \r\n"
    ";\r\n"
    ";\r\n"
    ";   explanation of each line in this file.\r\n"
    ";   can be found in the file SYSOP.DOC.\r\n"
    ";\r\n"
    ";\r\n"
    ";    -- Name Of Your BBS --\r\n"
    "BBS Name\r\n"
    ";\r\n"
    ";    -- Multi Node check  (first char must be a N or Y) --\r\n"
    "No - multi-node BBS in use\r\n"
    ";\r\n"
    ";    -- Screen Blanking check  (first char must be a N or Y) --\r\n"
    "No - Screen Blanking at start up\r\n"
    ";\r\n"
    ";    -- Max Time Limit  (10-9999) --\r\n"
    "60\r\n"
    ";\r\n"
    ";  -------------------  END OF FILE -------------------\r\n";

TEST(DoorConfigTest, AMissingFileGivesTheDefaultsAndTheirFileIsExact) {
  TemporaryDirectory directory;
  const GameDirectory game(directory.Path());
  const DoorConfig config = ReadConfigFile(game);
  // With no file present, ReadConfigFile returns the member defaults, and writing them must give
  // kDefaultFile byte for byte.
  EXPECT_EQ(config, (DoorConfig{"BBS Name", "N", "N", "60"}));
  WriteConfigFile(game, config);
  EXPECT_EQ(directory.ReadFile("PLINE.CFG"), kDefaultFile);
}

TEST(DoorConfigTest, WrittenSettingsReadBackTheSame) {
  TemporaryDirectory directory;
  const GameDirectory game(directory.Path());
  // The literal is split so the hex escape stops before the next letter. The name's high byte has
  // to survive the round trip unchanged.
  const DoorConfig config{"The \x8F" "ngler's Rest BBS", "Y", "N", "0120"};
  WriteConfigFile(game, config);
  EXPECT_EQ(ReadConfigFile(game), config);
  const std::string text = directory.ReadFile("PLINE.CFG");
  EXPECT_NE(text.find("\r\nYes - multi-node BBS in use\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nNo - Screen Blanking at start up\r\n"), std::string::npos);
}

struct ParseCase {
  const char* what;
  std::string text;
  DoorConfig expected;
};

TEST(DoorConfigTest, ValueLinesAreTakenByTheirOrder) {
  const std::string seventy(70, 'n');
  // In the ";Semi" case the name line is a remark, so every value moves up one slot: the
  // multi-node line becomes the name, "N" the multi-node flag, and "30" cut to one character the
  // blanking flag, while the minutes keep 60. In the 0x1A case the mark stops the lines, so "B" is
  // never read.
  const std::vector<ParseCase> cases = {
      {"only the four value lines", "My BBS\r\nY\r\nYes\r\n90\r\n", {"My BBS", "Y", "Y", "90"}},
      {"remarks anywhere", ";a\r\n;b\r\nMy BBS\r\n;c\r\n;\r\nYes\r\n;\r\n;\r\nNo\r\n;x\r\n120\r\n;end\r\n",
       {"My BBS", "Y", "N", "120"}},
      {"lines ended by a line feed alone", ";x\nMy BBS\nYes - multi\nYes\n45\n", {"My BBS", "Y", "Y", "45"}},
      {"a last line without its line end", "A\r\nN\r\nN\r\n30", {"A", "N", "N", "30"}},
      {"a lower-case yes is no", "A\r\nyes\r\nN\r\n30\r\n", {"A", "y", "N", "30"}},
      {"a name of 70 characters keeps 60", seventy + "\r\nN\r\nN\r\n30\r\n", {seventy.substr(0, 60), "N", "N", "30"}},
      {"minutes of five digits keep four", "A\r\nN\r\nN\r\n12345\r\n", {"A", "N", "N", "1234"}},
      {"value lines after the fourth are ignored", "A\r\nN\r\nN\r\n30\r\nextra\r\nmore\r\n", {"A", "N", "N", "30"}},
      {"a shorter file keeps the defaults", ";only\r\nShort BBS\r\n", {"Short BBS", "N", "N", "60"}},
      {"an empty line is an empty value", "A\r\n\r\nY\r\n\r\n", {"A", "", "Y", ""}},
      {"a name that begins with ; is a remark", ";Semi\r\nYes - multi-node BBS in use\r\nN\r\n30\r\n",
       {"Yes - multi-node BBS in use", "N", "3", "60"}},
      {"an empty file", "", {"BBS Name", "N", "N", "60"}},
      {"the DOS end-of-file mark ends the file", "A\r\nY\r\n\x1A" "B\r\n", {"A", "Y", "N", "60"}},
      {"a remark is told by its first 80 characters only", std::string(90, 'x') + "\r\n", {std::string(60, 'x'), "N", "N", "60"}},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(ParseConfigText(c.text), c.expected) << c.what;
}

TEST(DoorConfigTest, AFileThatCannotBeOpenedGivesTheDefaultsAndAFailedWriteIsAnError) {
  TemporaryDirectory directory;
  // A directory holds the file's name, spelled in lower case, so neither reading it nor replacing
  // it can succeed.
  std::filesystem::create_directory(directory.Path() / "pline.cfg");
  const GameDirectory game(directory.Path());
  EXPECT_EQ(ReadConfigFile(game), DoorConfig{});
  EXPECT_THROW(WriteConfigFile(game, DoorConfig{}), IoError);
  // The only entry left is that directory itself, so the failed write created no scratch file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.Path()), {}), 1) << "no scratch file is left";
}

TEST(DoorConfigTest, WritingReplacesTheFileWholeAndKeepsItsNameAndPermissions) {
  TemporaryDirectory directory;
  directory.WriteFile("pline.cfg", "Old BBS\r\nY\r\nY\r\n99\r\n");
  // Permissions of 0640 must carry over to the replacement file.
  std::filesystem::permissions(directory.Path() / "pline.cfg", std::filesystem::perms(0640));
  const GameDirectory game(directory.Path());
  DoorConfig config = ReadConfigFile(game);
  EXPECT_EQ(config, (DoorConfig{"Old BBS", "Y", "Y", "99"}));
  config.MaxMinutes = "30";
  WriteConfigFile(game, config);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory.Path())) {
    names.push_back(entry.path().filename().string());
  }
  // The write reuses the existing lower-case name instead of adding a second file spelled
  // PLINE.CFG.
  EXPECT_EQ(names, std::vector<std::string>{"pline.cfg"}) << "no scratch file is left behind";
  EXPECT_EQ(std::filesystem::status(directory.Path() / "pline.cfg").permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(ReadConfigFile(game).MaxMinutes, "30");
}

TEST(DoorConfigTest, AFailedWriteLeavesTheOldFile) {
  // Root ignores the directory's write permission, so the failure could not be provoked.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only directory";
  TemporaryDirectory directory;
  directory.WriteFile("PLINE.CFG", "Old BBS\r\n");
  // A read-only directory blocks the write. The mode is restored before the old file is read back
  // and compared.
  std::filesystem::permissions(directory.Path(), std::filesystem::perms(0555));
  EXPECT_THROW(WriteConfigFile(GameDirectory(directory.Path()), DoorConfig{}), IoError);
  std::filesystem::permissions(directory.Path(), std::filesystem::perms(0755));
  EXPECT_EQ(directory.ReadFile("PLINE.CFG"), "Old BBS\r\n");
}

}  // namespace
}  // namespace mirelund
