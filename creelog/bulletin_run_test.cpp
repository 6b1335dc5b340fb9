/*
 * Runs the bulletin program on a temporary game directory and a string stream, then checks the
 * console bytes, on a terminal and off one, and the files left behind. The cases cover a normal
 * run, the usage screen, read failures that leave old bulletins alone, and a failed second
 * bulletin. They also cover an interrupted update finished first and WriteBulletin's handling of
 * folder paths and bad names.
 */
#include "creelog/bulletin_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "common/record_fish.h"
#include "tests/support/temporary_directory.h"
#include "common/tournament.h"
#include "common/update_journal.h"
#include "common/writer_lock.h"
#include "tests/support/expect_io_error.h"

namespace mirelund {
namespace {

namespace fs = std::filesystem;

class BulletinRunTest : public ::testing::Test {
 protected:
  void WriteFile(const std::string& name, const std::string& content) { game_.WriteFile(name, content); }
  std::string ReadFile(const fs::path& path) { return FileContents(path); }
  // Both data files have their full record sizes, all zeros; other tests use lower-case names, and
  // the run finds the files either way.
  void WriteDataFiles() {
    WriteFile("TOURMENT.DAT", std::string(kTournamentFileSize, '\0'));
    WriteFile("Score.Dat", std::string(kRecordFishTableSize, '\0'));
  }
  // The game directory's files, but for the writer lock's file, which stays once made.
  std::vector<std::string> Listing() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_)) {
      if (entry.path().filename() != kLockFileName) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Each scratch file's inode goes into the update journal below.
  std::uint64_t Inode(const std::string& name) {
    struct stat info {};
    EXPECT_EQ(::stat((root_ / name).c_str(), &info), 0);
    return info.st_ino;
  }
  // The run on a terminal console, whose output is the game's byte for byte.
  int Run(const std::vector<std::string>& arguments, bool isTerminal = true) {
    // isTerminal chooses the terminal form, with CR LF line ends, escape sequences and the bell,
    // or plain lines.
    LineConsole console(out_, isTerminal);
    return RunCreelog(arguments, console, GameDirectory(root_));
  }
  // What the run wrote, without the terminal's colours, clearing and bell.
  std::string Text() const {
    const std::string all = out_.str();
    std::string text;
    for (std::size_t at = 0; at < all.size(); ++at) {
      if (all[at] == '\x1b') {
        // An escape sequence runs to its first letter, the final byte of the colour, clear and
        // cursor codes here; carriage returns are kept.
        at = all.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", at);
        if (at == std::string::npos) break;
      } else if (all[at] != '\a') {
        text += all[at];
      }
    }
    return text;
  }
  // Off a terminal the same lines come with bare line feeds and nothing else of a terminal's.
  void ExpectTheSameLinesOffATerminal(const std::vector<std::string>& arguments, int code) {
    const std::string onTerminal = Text();
    std::string lines;
    for (const char c : onTerminal) {
      if (c != '\r') lines += c;
    }
    // The second run uses the same directory, so it replaces the bulletins the first run wrote.
    out_.str("");
    EXPECT_EQ(Run(arguments, /*isTerminal=*/false), code);
    EXPECT_EQ(out_.str(), lines);
    EXPECT_EQ(out_.str().find_first_of("\r\x1b\a"), std::string::npos);
  }

  TemporaryDirectory game_;
  const fs::path root_ = game_.Path();
  std::ostringstream out_;
};

const std::string kTitle = "          Creelog High Score Bulletin for Mirelund\r\n";
const std::string kClosing = "        ---====(Thanks for Using Mirelund)====---\r\n";

TEST_F(BulletinRunTest, NormalRunConsoleLinesAreTheRunsOwn) {
  WriteDataFiles();
  // With no arguments both bulletins take their default names in the game directory.
  EXPECT_EQ(Run({}), 0);
  const std::string out = Text();
  EXPECT_EQ(out.substr(0, 4 + kTitle.size()), "\r\n\r\n" + kTitle);
  EXPECT_NE(out.find("creelog version"), std::string::npos);
  const std::string tail =
      "\r\nCreating CREELOG.ASC - MRL report file\r\n\r\nCreating CREELOG.ANS - MRL Color Report File\r\n" + kClosing;
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  // No scratch file remains beside the two bulletins and the data files.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CREELOG.ANS", "CREELOG.ASC", "Score.Dat", "TOURMENT.DAT"}));
  ExpectTheSameLinesOffATerminal({}, 0);  // plain lines off a terminal
}

TEST_F(BulletinRunTest, OnATerminalTheConsoleColoursBecomeAnsiColours) {
  WriteDataFiles();
  EXPECT_EQ(Run({}, /*isTerminal=*/true), 0);
  const std::string out = out_.str();
  // The white set before the first blank lines comes out first, as 1;37.
  EXPECT_EQ(out.rfind("\x1b[1;37m\r\n\r\n", 0), 0u);  // white from the start
  const std::string closing =
      "\x1b[0;35m        ---=\x1b[1;35m===(\x1b[1;37mThanks for Using Mirelund\x1b[1;35m)===\x1b[0;35m=---\r\n\x1b[0m";
  ASSERT_GE(out.size(), closing.size());
  // Magenta is 0;35 and light magenta 1;35; the reset follows the closing line's CR LF and comes
  // from RestoreConsole.
  EXPECT_EQ(out.substr(out.size() - closing.size()), closing);
}

TEST_F(BulletinRunTest, WrongArgumentCountShowsUsageAndTouchesNothing) {
  // One and three arguments both count as wrong; none is the default run.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"one"}, std::vector<std::string>{"a", "b", "c"}}) {
    out_.str("");
    EXPECT_EQ(Run(arguments), 64);
    const std::string out = Text();
    // Text() drops the clear and the bell, so the title comes first.
    EXPECT_EQ(out.rfind(kTitle, 0), 0u);
    EXPECT_NE(out.find("\r\nCorrect Syntax is:\r\n\r\nCreelog <ASCII Path and FileName> <ANSI Path and FileName>\r\n"),
              std::string::npos);
    // The pointers under the example, code page 437 bars and corners shown as their glyphs.
    EXPECT_NE(out.find("   \u2502" + std::string(19, ' ') + "\u2502" + std::string(26, ' ') + "\u2502\r\n"), std::string::npos);
    EXPECT_NE(out.find(std::string(50, ' ') + "\u2514>ANSI bulletin generated\r\n\r\n"), std::string::npos);
    EXPECT_NE(out.find("in the Current Directory\r\n\r\n" + kClosing), std::string::npos);
    EXPECT_EQ(out.find("Creating"), std::string::npos);
    // The usage path writes no file.
    EXPECT_TRUE(Listing().empty());
    ExpectTheSameLinesOffATerminal(arguments, 64);
  }
  out_.str("");
  Run({"one"}, /*isTerminal=*/true);
  // Raw bytes: clear screen, cursor home, the beep as a bell, then white.
  EXPECT_EQ(out_.str().rfind("\x1b[2J\x1b[H\a\x1b[1;37m", 0), 0u);  // clear, bell, white
}

TEST_F(BulletinRunTest, MissingScoreFileFailsBeforeAnyBulletinIsTouched) {
  // Only the tournament file exists, and an old bulletin stands where the plain one goes.
  WriteFile("tourment.dat", std::string(kTournamentFileSize, '\0'));
  WriteFile("CREELOG.ASC", "yesterday");
  ExpectIoError([&] { Run({}); }, ENOENT, "score.dat");
  // The data files are read after the first Creating line, so that line is out before the failure.
  EXPECT_NE(Text().find("Creating CREELOG.ASC - MRL report file\r\n"), std::string::npos);
  EXPECT_EQ(ReadFile(root_ / "CREELOG.ASC"), "yesterday");
  // The old bulletin keeps its bytes: the read fails before WriteBulletin is reached.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CREELOG.ASC", "tourment.dat"}));
}

TEST_F(BulletinRunTest, ShortDataFilesAreReadErrors) {
  for (const auto& [tournamentSize, scoreSize] :
       {std::pair<std::size_t, std::size_t>{179, 12960}, {180, 12959}, {180, 0}}) {
    WriteFile("tourment.dat", std::string(tournamentSize, '\0'));
    WriteFile("score.dat", std::string(scoreSize, '\0'));
    SCOPED_TRACE(std::to_string(tournamentSize) + " and " + std::to_string(scoreSize));
    ExpectIoError([&] { Run({}); }, kErrorShortRead);
    // A short read stops the run before either bulletin is made.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"score.dat", "tourment.dat"}));
  }
}

TEST_F(BulletinRunTest, FailedColourBulletinLeavesThePlainOneWhole) {
  WriteDataFiles();
  // The missing folder passes the up-front check, which lets ENOENT through, and fails only when
  // the colour bulletin is written after the plain one.
  EXPECT_THROW(Run({"plain.txt", "no/such/folder/colour.ans"}), IoError);
  EXPECT_EQ(ReadFile(root_ / "plain.txt").size(), 8039u);
  // No scratch file of the failed colour bulletin is left behind.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"Score.Dat", "TOURMENT.DAT", "plain.txt"}));
}

TEST_F(BulletinRunTest, AnUpdateLeftHalfDoneIsFinishedBeforeTheTournamentIsRead) {
  WriteDataFiles();
  WriteFile("PLAYER.DAT", "old players");
  // A roll-over killed before its renames: the new standings wait in a scratch file.
  TournamentTable rolled = TournamentTable::AllEmpty();
  rolled.LastWeek(1).Name.SetText("Ann Angler");
  const TournamentBytes bytes = rolled.Encode();
  std::vector<JournalEntry> journal;
  // Each scratch file is journalled with its name, the file it replaces, its size and its inode.
  for (const auto& [scratch, content] : {std::pair<std::string, std::string>{".TOURMENT.DAT.Ab3dE9", {bytes.begin(), bytes.end()}},
                                         {".PLAYER.DAT.Zz9Yx8", "new players"}}) {
    WriteFile(scratch, content);
    journal.push_back({scratch, *ScratchTarget(scratch), content.size(), Inode(scratch)});
  }
  WriteFile(std::string(kJournalFileName), EncodeJournal(journal));

  // The update is finished before the tournament file is decoded, so the plain bulletin shows the
  // rolled-over name.
  EXPECT_EQ(Run({}), 0);
  EXPECT_NE(Text().find("\r\n\r\nFinished an interrupted update: TOURMENT.DAT, PLAYER.DAT\r\nCreating CREELOG.ASC"),
            std::string::npos);
  EXPECT_NE(ReadFile(root_ / "CREELOG.ASC").find("Ann Angler"), std::string::npos);
  EXPECT_EQ(ReadFile(root_ / "PLAYER.DAT"), "new players");
  // The scratch files and the journal are gone once the update is finished.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CREELOG.ANS", "CREELOG.ASC", "PLAYER.DAT", "Score.Dat", "TOURMENT.DAT"}));
}

TEST_F(BulletinRunTest, BulletinPathsMayNameFoldersAndAreUsedWhole) {
  fs::create_directories(root_ / "sub");
  const GameDirectory directory(root_);
  // A 94-character file name is used whole.
  const std::string longName = std::string(90, 'n') + ".asc";  // beyond 80 characters
  WriteBulletin(directory, "sub/" + longName, "one\r\n");
  EXPECT_EQ(ReadFile(root_ / "sub" / longName), "one\r\n");
  // An absolute path is used as given, not joined to the game directory's root.
  WriteBulletin(directory, (root_ / "sub" / "abs.ans").string(), "two\r\n");
  EXPECT_EQ(ReadFile(root_ / "sub" / "abs.ans"), "two\r\n");

  const struct {
    std::string path;
    int code;
  } failures[] = {{"", ENOENT}, {"sub/", EISDIR}, {"sub/..", EISDIR}, {"missing/x.asc", ENOENT}, {"sub", EISDIR}};
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.path);
    ExpectIoError([&] { WriteBulletin(directory, failure.path, "x"); }, failure.code);
  }
  // No scratch file is left behind by the failures.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "sub"), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace mirelund
