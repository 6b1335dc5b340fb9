/*
 * Tests for GameDirectory and MatchesWildcard. Names are looked up without regard to case, with
 * one rule choosing among twins. Replacement is expected to keep the old file's mode bits and
 * owner, to leave no scratch file behind, and to refuse links, write-protected files and oversized
 * files with the listed errno values. Staged and grouped replacements are expected to change every
 * file or none. Each fixture test gets its own temporary directory and builds a GameDirectory on
 * it before calling anything.
 */
#include "common/data_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <fstream>
#include <functional>

#include "common/text_fields.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/expect_io_error.h"

namespace mirelund {
namespace {

namespace fs = std::filesystem;

// root_ is a reference bound to temporary_.Path(), so temporary_ must stay declared first: members
// are initialized in declaration order.
class DataFilesTest : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& content) { temporary_.WriteFile(name, content); }
  TemporaryDirectory temporary_;
  const fs::path& root_ = temporary_.Path();
};

TEST(Wildcard, DosPatternsMatchNameAndExtensionApart) {
  struct Case {
    const char* name;
    bool matches;
  } cases[] = {
      {"LAKEMAP.ABC", true}, {"lakemap.abc", true}, {"LAKEMAP.A", true},  {"LAKEMAP.ABCD", false},
      {"LAKEMAP.A.B", false}, {"LAKEMAPX.ABC", false}, {"FISHDAT.ABC", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesWildcard("LAKEMAP.???", c.name), c.matches) << c.name;
}

// An upper-case request finds the lower-case file and returns the spelling on disk. Replace writes
// under that spelling instead of creating an upper-case one.
TEST_F(DataFilesTest, NamesMatchWithoutCaseAndKeepTheirSpelling) {
  Write("player.dat", "x");
  GameDirectory directory(root_);
  EXPECT_EQ(directory.FindExisting("PLAYER.DAT"), "player.dat");
  EXPECT_EQ(directory.FindExisting("FISHDAT.ABC"), std::nullopt);
  directory.Replace("PLAYER.DAT", std::vector<std::uint8_t>{'y'});
  EXPECT_TRUE(fs::exists(root_ / "player.dat"));
  EXPECT_FALSE(fs::exists(root_ / "PLAYER.DAT"));
}

// Three lookups hit the same twins, yet the expected stderr holds one line. That line lists all
// three spellings in byte order, since 'P' sorts before 'l' and 'L' sorts before 'l'. The missing
// NEWS.DAT adds nothing to stderr.
TEST_F(DataFilesTest, TwoSpellingsOfANameAreNamedInAWarningOnce) {
  Write("PLAYER.DAT", "x");
  Write("player.dat", "y");
  Write("Player.Dat", "z");
  GameDirectory directory(root_);
  testing::internal::CaptureStderr();
  EXPECT_EQ(directory.FindExisting("PLAYER.DAT"), "PLAYER.DAT");
  EXPECT_EQ(directory.FindExisting("player.DAT"), "PLAYER.DAT");
  EXPECT_EQ(directory.FindExisting("player.dat"), "PLAYER.DAT") << "the spelling asked for does not decide";
  EXPECT_EQ(directory.FindExisting("NEWS.DAT"), std::nullopt);
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_EQ(warnings, "common_tests: warning: PLAYER.DAT, Player.Dat and player.dat differ only in case; PLAYER.DAT "
                      "is used (in " + root_.string() + ")\n");
}

// Every program asks for its files in its own spelling (creelog for "tourment.dat" and
// "score.dat", the others in upper case); wherever twins stand, all of them get the same file:
// the upper-case one when it is there, else the first in byte order.
TEST_F(DataFilesTest, OneRulePicksAmongTwinsWhateverSpellingAProgramAsksFor) {
  // A worked example of the byte-order fallback: with no all-upper spelling, "Tourment.Dat" wins
  // over "tourment.dat" because 'T' (0x54) sorts before 't' (0x74). "scoRE.dat" wins over
  // "score.dat" because 'R' sorts before 'r', and "FISHDAT.abc" wins over "fishdat.ABC" on the
  // first letter.
  struct Case {
    std::vector<std::string> present;
    std::string used;
  } cases[] = {
      {{"TOURMENT.DAT", "tourment.dat"}, "TOURMENT.DAT"},
      {{"tourment.dat", "Tourment.Dat"}, "Tourment.Dat"},
      {{"score.dat", "SCORE.DAT", "Score.dat"}, "SCORE.DAT"},
      {{"score.dat", "scoRE.dat"}, "scoRE.dat"},
      {{"PLAYER.DAT", "player.dat"}, "PLAYER.DAT"},
      {{"FISHNEWS.DAT", "fishnews.dat"}, "FISHNEWS.DAT"},
      {{"pline.cfg", "Pline.cfg"}, "Pline.cfg"},
      {{"FISHDAT.abc", "fishdat.ABC"}, "FISHDAT.abc"},
      {{"lakemap.abc", "LAKEMAP.ABC"}, "LAKEMAP.ABC"},
  };
  for (const Case& c : cases) {
    // A fresh directory per case keeps one case's twins from meeting the next.
    TemporaryDirectory temporary;
    // Each file holds its own name, so the bytes read back show which twin was opened.
    for (const std::string& name : c.present) temporary.WriteFile(name, name);
    const GameDirectory directory(temporary.Path());
    testing::internal::CaptureStderr();
    // The rule is checked for three requests: the upper-case form of the winner, the first listed
    // spelling and the last listed spelling.
    const std::string asks[] = {UpperCase(c.used), c.present.front(), c.present.back()};
    for (const std::string& asked : asks) {
      SCOPED_TRACE(asked);
      EXPECT_EQ(directory.FindExisting(asked), c.used);
      const FileRead read = directory.Read(asked);
      EXPECT_EQ(read.name, c.used);
      EXPECT_EQ(std::string(read.bytes->begin(), read.bytes->end()), c.used);
    }
    // Replace is asked with the last spelling, which may be a losing twin. It must still write the
    // winner.
    directory.Replace(c.present.back(), std::vector<std::uint8_t>{'n', 'e', 'w'});
    // The capture covers every lookup above, so the twins warning must have named the chosen file
    // somewhere in it.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("; " + c.used + " is used"), std::string::npos);
    for (const std::string& name : c.present) {
      EXPECT_EQ(temporary.ReadFile(name), name == c.used ? "new" : name) << "only the one used is written";
    }
  }
}

// The expected order is case-folded, so "lakemap.abc" comes before "LAKEMAP.MID". ".LAKEMAP.HID"
// (leading dot) and the directory LAKEMAP.DIR are left out although their names could match.
TEST_F(DataFilesTest, SearchIsSortedCaseFoldedAndSkipsHiddenAndDirectories) {
  for (const char* name : {"LAKEMAP.ZZZ", "lakemap.abc", "LAKEMAP.MID", ".LAKEMAP.HID", "OTHER.DAT"}) {
    Write(name, "x");
  }
  fs::create_directory(root_ / "LAKEMAP.DIR");
  const auto found = GameDirectory(root_).FindMatching("LAKEMAP.???");
  EXPECT_EQ(found, (std::vector<std::string>{"lakemap.abc", "LAKEMAP.MID", "LAKEMAP.ZZZ"}));
}

// Mode 0640 must survive the replacement. A count of exactly one directory entry afterwards shows
// that nothing Replace wrote on the side remains.
TEST_F(DataFilesTest, ReplaceKeepsPermissionBitsAndLeavesNoScratchFile) {
  Write("FISHDAT.ABC", "old");
  ::chmod((root_ / "FISHDAT.ABC").c_str(), 0640);
  GameDirectory directory(root_);
  directory.Replace("FISHDAT.ABC", std::vector<std::uint8_t>{'n', 'e', 'w', '!'});
  struct stat info {};
  ASSERT_EQ(::stat((root_ / "FISHDAT.ABC").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(directory.ReadAll("FISHDAT.ABC"), (std::vector<std::uint8_t>{'n', 'e', 'w', '!'}));
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
}

TEST_F(DataFilesTest, StagedFilesWaitForPutInPlaceAndADroppedOneLeavesNoScratchFile) {
  Write("PLAYER.DAT", "old players");
  Write("FISHNEWS.DAT", "old news");
  GameDirectory directory(root_);
  std::vector<GameDirectory::StagedReplacement> staged;
  // Staging "fishnews.dat" against the existing FISHNEWS.DAT shows that Stage resolves to the
  // spelling on disk.
  staged.push_back(directory.Stage("PLAYER.DAT", std::vector<std::uint8_t>{'p'}));
  staged.push_back(directory.Stage("fishnews.dat", std::vector<std::uint8_t>{'n'}));
  const std::string oldPlayers = "old players";
  EXPECT_EQ(directory.ReadAll("PLAYER.DAT"), std::vector<std::uint8_t>(oldPlayers.begin(), oldPlayers.end()));
  // Four entries means two originals plus two staged files, while the originals still hold their
  // old bytes until PutInPlace.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 4);
  directory.PutInPlace(staged);
  EXPECT_EQ(directory.ReadAll("PLAYER.DAT"), std::vector<std::uint8_t>{'p'});
  EXPECT_EQ(directory.ReadAll("FISHNEWS.DAT"), std::vector<std::uint8_t>{'n'});
  { GameDirectory::StagedReplacement dropped = directory.Stage("PLAYER.DAT", std::vector<std::uint8_t>{'x'}); }
  EXPECT_EQ(directory.ReadAll("PLAYER.DAT"), std::vector<std::uint8_t>{'p'});
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 2);
}

// A 179-byte file is one byte short of the 180-byte record. It is asked for in lower case, but the
// error names the spelling on disk.
TEST_F(DataFilesTest, ShortRecordIsError100AndMissingFileCarriesErrno) {
  Write("TOURMENT.DAT", std::string(179, 'x'));
  GameDirectory directory(root_);
  ExpectIoError([&] { directory.ReadRecord<180>("tourment.dat"); }, kErrorShortRead, "TOURMENT.DAT");
  ExpectIoError([&] { directory.ReadRecord<180>("SCORE.DAT"); }, ENOENT, "SCORE.DAT");
  // Unlike ReadRecord, Read reports a missing file in the result instead of throwing: bytes is
  // empty and openError holds ENOENT.
  const FileRead none = directory.Read("NONE.DAT", 10);
  EXPECT_FALSE(none.bytes);
  EXPECT_TRUE(none.Missing());
  EXPECT_EQ(none.openError, ENOENT);
  // Read without a length returns the whole file, here all 179 bytes.
  const FileRead found = directory.Read("tourment.dat");
  EXPECT_EQ(found.name, "TOURMENT.DAT") << "the spelling the directory holds";
  EXPECT_EQ(found.bytes->size(), 179u);
}

// The test name says the FIFO is not opened and never blocks. The result must report EINVAL, and
// Missing() stays false because the name does exist.
TEST_F(DataFilesTest, AFifoUnderADataFileNameIsNotOpenedAndNeverBlocks) {
  ASSERT_EQ(::mkfifo((root_ / "PLAYER.DAT").c_str(), 0644), 0);
  const FileRead read = GameDirectory(root_).Read("player.dat", 78);
  EXPECT_FALSE(read.bytes);
  EXPECT_FALSE(read.Missing()) << "a FIFO is there, but not a file to read";
  EXPECT_EQ(read.openError, EINVAL);
}

TEST_F(DataFilesTest, FilesReplacedTogetherAllChangeOrNoneDoes) {
  Write("A.DAT", "old a");
  Write("B.DAT", "old b");
  GameDirectory directory(root_);
  const std::vector<std::uint8_t> newA{'n', 'e', 'w'}, newB{'B'};
  // Names resolve case-insensitively here too, so "a.dat" replaces A.DAT.
  GameDirectory::Replacement both[] = {{"a.dat", newA}, {"B.DAT", newB}};
  directory.ReplaceTogether(both);
  EXPECT_EQ(directory.ReadAll("A.DAT"), newA);
  EXPECT_EQ(directory.ReadAll("B.DAT"), newB);

  // The first rename fails (a directory stands under the name): nothing changes, and no
  // scratch file is left behind.
  fs::create_directory(root_ / "DIR.DAT");
  // A non-empty directory under DIR.DAT makes the rename onto that name fail.
  Write("DIR.DAT/inside", "x");
  GameDirectory::Replacement failing[] = {{"DIR.DAT", newA}, {"B.DAT", newA}};
  EXPECT_THROW(directory.ReplaceTogether(failing), IoError);
  // B.DAT, listed second, must keep its earlier contents. The sorted listing checked below shows
  // no scratch file for either entry.
  EXPECT_EQ(directory.ReadAll("B.DAT"), newB);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A.DAT", "B.DAT", "DIR.DAT"}));
}

TEST_F(DataFilesTest, RunAsRootNewFilesBelongToTheDirectoryAndReplacedOnesKeepTheirOwner) {
  // The owner checks need chown, so the test is skipped for other users.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give files away";
  constexpr uid_t kBbsUser = 4321;
  constexpr gid_t kBbsGroup = 8765;
  // The directory gets ids different from root's, and OLD.DAT a third pair. Each expected owner
  // therefore shows where it came from.
  ASSERT_EQ(::chown(root_.c_str(), kBbsUser, kBbsGroup), 0);
  Write("OLD.DAT", "old");
  ASSERT_EQ(::chown((root_ / "OLD.DAT").c_str(), 55, 66), 0);
  GameDirectory directory(root_);
  const std::vector<std::uint8_t> bytes{'x'};
  directory.Replace("NEW.DAT", bytes);
  directory.CreateNew("CREATED.DAT", bytes);
  directory.Replace("old.dat", bytes);
  auto owner = [&](const char* name) {
    struct stat info {};
    EXPECT_EQ(::stat((root_ / name).c_str(), &info), 0) << name;
    return std::pair(info.st_uid, info.st_gid);
  };
  EXPECT_EQ(owner("NEW.DAT"), std::pair(kBbsUser, kBbsGroup));
  EXPECT_EQ(owner("CREATED.DAT"), std::pair(kBbsUser, kBbsGroup));
  EXPECT_EQ(owner("OLD.DAT"), std::pair(uid_t{55}, gid_t{66}));
}

TEST_F(DataFilesTest, AWriteProtectedFileIsNeverReplacedNorRemoved) {
  Write("PLAYER.DAT", "old players");
  Write("pline.cfg", "old settings");
  Write("FISHDAT.ABC", "fish");
  Write("fishdat.abc", "more fish");
  for (const char* name : {"PLAYER.DAT", "pline.cfg", "FISHDAT.ABC"}) ::chmod((root_ / name).c_str(), 0444);
  GameDirectory directory(root_);
  const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
  // TOURMENT.DAT does not exist and could be created, but player.dat is protected, so the whole
  // group must be refused.
  const GameDirectory::Replacement together[] = {{"TOURMENT.DAT", bytes}, {"player.dat", bytes}};
  const std::function<void()> writes[] = {
      [&] { directory.Replace("player.dat", bytes); },
      [&] { directory.Replace("PLINE.CFG", bytes); },
      [&] { directory.ReplaceTogether(together); },
  };
  for (const auto& write : writes) {
    ExpectIoError(write, EACCES);  // a write-protected file is never replaced
  }
  // This call does not throw. It removes the writable lower-case twin and leaves the protected
  // FISHDAT.ABC in place.
  directory.RemoveEverySpelling("FISHDAT.ABC");
  const std::string oldPlayers = "old players";
  EXPECT_EQ(directory.ReadAll("PLAYER.DAT"), std::vector<std::uint8_t>(oldPlayers.begin(), oldPlayers.end()));
  EXPECT_FALSE(fs::exists(root_ / "TOURMENT.DAT")) << "nothing of a refused change is written";
  EXPECT_TRUE(fs::exists(root_ / "FISHDAT.ABC"));
  EXPECT_FALSE(fs::exists(root_ / "fishdat.abc")) << "the spelling that may go goes";
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root_)) names.push_back(entry.path().filename());
  // Three entries means PLAYER.DAT, pline.cfg and FISHDAT.ABC are left, with nothing added.
  EXPECT_EQ(names.size(), 3u) << "no scratch file is left";
}

TEST_F(DataFilesTest, ALinkIsReadThroughButNeverReplacedAndNoSpecialModeBitIsCarried) {
  Write("target", "linked");
  Write("SETUID.DAT", "old");
  // The file starts with setuid, setgid and sticky bits set. After Replace only 0775 may remain.
  ASSERT_EQ(::chmod((root_ / "SETUID.DAT").c_str(), 06775 | S_ISVTX), 0);
  fs::create_symlink("target", root_ / "PLAYER.DAT");
  fs::create_symlink("target", root_ / "CREELOG.ASC");
  fs::create_symlink("nowhere", root_ / "FISHDAT.ABC");
  GameDirectory directory(root_);
  const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
  EXPECT_EQ(directory.ReadAll("player.dat").size(), 6u) << "a link is read through";
  const std::function<void()> writes[] = {
      [&] { directory.Replace("PLAYER.DAT", bytes); },   // read through the link before
      [&] { directory.Replace("creelog.asc", bytes); },  // never read
      [&] { directory.Stage("FISHDAT.ABC", bytes); },    // a dangling link
  };
  // ELOOP is expected for every link: one read through before, one never read, and one pointing
  // nowhere.
  for (const auto& write : writes) ExpectIoError(write, ELOOP);
  EXPECT_TRUE(fs::is_symlink(root_ / "PLAYER.DAT"));
  EXPECT_TRUE(fs::is_symlink(root_ / "FISHDAT.ABC"));
  directory.Replace("SETUID.DAT", bytes);
  EXPECT_EQ(fs::status(root_ / "SETUID.DAT").permissions(), static_cast<fs::perms>(0775));
  // The link target itself must not have gained any special bit.
  EXPECT_EQ(fs::status(root_ / "target").permissions() & static_cast<fs::perms>(07000), fs::perms::none);
}

TEST_F(DataFilesTest, AReplacedFileKeepsTheModeOfTheFileReadNotOfWhatWasPutUnderItsName) {
  Write("TOURMENT.DAT", "read");
  ::chmod((root_ / "TOURMENT.DAT").c_str(), 0640);
  GameDirectory directory(root_);
  directory.ReadAll("TOURMENT.DAT");
  Write("other", "swapped in");
  ::chmod((root_ / "other").c_str(), 0606);
  // A different file with mode 0606 now stands under the name. The replacement must take 0640 from
  // the file that was read.
  fs::rename(root_ / "other", root_ / "TOURMENT.DAT");
  directory.Replace("TOURMENT.DAT", std::vector<std::uint8_t>{'x'});
  EXPECT_EQ(fs::status(root_ / "TOURMENT.DAT").permissions(), static_cast<fs::perms>(0640));
  // The file read, still there and made writable since, is replaced as it stands now.
  Write("PLINE.CFG", "settings");
  ::chmod((root_ / "PLINE.CFG").c_str(), 0444);
  directory.ReadAll("PLINE.CFG");
  ::chmod((root_ / "PLINE.CFG").c_str(), 0664);
  directory.Replace("PLINE.CFG", std::vector<std::uint8_t>{'y'});
  EXPECT_EQ(fs::status(root_ / "PLINE.CFG").permissions(), static_cast<fs::perms>(0664));
}

TEST_F(DataFilesTest, ANameThatCannotBeLookedAtIsAnErrorNeverAMadeUpStatus) {
  fs::create_symlink("LOOP.DAT", root_ / "LOOP.DAT");
  Write("dir/FILE.DAT", "x");
  GameDirectory directory(root_);
  const std::vector<std::uint8_t> bytes{'x'};
  // LOOP.DAT is a link to itself, so the lookup fails with ELOOP instead of reporting the file as
  // absent.
  ExpectIoError([&] { directory.Replace("LOOP.DAT", bytes); }, ELOOP);
  // A name whose folder is a file: ENOTDIR, not "not there".
  Write("PLAIN", "x");
  ExpectIoError([&] { directory.Replace("PLAIN/FILE.DAT", bytes); }, ENOTDIR);
  // Root passes permission checks, so the EACCES case only runs for other users.
  if (::geteuid() != 0) {
    ::chmod((root_ / "dir").c_str(), 0);
    ExpectIoError([&] { directory.Replace("dir/FILE.DAT", bytes); }, EACCES);
    ::chmod((root_ / "dir").c_str(), 0755);
  }
}

TEST_F(DataFilesTest, AFileLargerThanTheGameWritesIsRefusedBeforeItIsRead) {
  Write("PLAYER.DAT", std::string(1000, 'p'));
  GameDirectory directory(root_);
  // A limit of 999 against a 1000-byte file must give EFBIG, naming the file, on every read path
  // and on the bare size check.
  const std::function<void()> reads[] = {
      [&] { directory.Read("PLAYER.DAT", kWholeFile, 999); },
      [&] { directory.ReadLarge("player.dat", {}, 999); },
      [&] { directory.ReadInStretches("PLAYER.DAT", 78, [](std::span<std::uint8_t>) { return true; }, 999); },
      [&] { directory.RefuseLargerThan("player.dat", 999); },
  };
  for (const auto& read : reads) ExpectIoError(read, EFBIG, "PLAYER.DAT");
  EXPECT_EQ(directory.Read("PLAYER.DAT", kWholeFile, 1000).bytes->size(), 1000u);
  directory.RefuseLargerThan("PLAYER.DAT", 1000);
  // A missing file is not refused even with a limit of 0.
  directory.RefuseLargerThan("NONE.DAT", 0);
}

TEST_F(DataFilesTest, TheKernelsViewsAreNoDataFiles) {
  // The link itself is followed on reads elsewhere, but a target under /proc must still give
  // EINVAL.
  fs::create_symlink("/proc/self/environ", root_ / "TOURMENT.DAT");
  const FileRead read = GameDirectory(root_).Read("TOURMENT.DAT");
  EXPECT_FALSE(read.bytes);
  EXPECT_EQ(read.openError, EINVAL);
}

// A file past 4 GiB (sparse, so it takes no room) is opened, its size seen whole and the file
// replaced, on a 32-bit host as well: cut to 32 bits its 5 GiB would read as 1 GiB, under the
// limit that refuses it below.
TEST_F(DataFilesTest, AFileLargerThanFourGibibytesIsSeenWhole) {
  // 5 << 30 is 5368709120 bytes.
  constexpr std::uint64_t kFiveGibibytes = std::uint64_t{5} << 30;
  Write("FISHNEWS.DAT", "news");
  // Truncating to a larger size extends the file with a hole, so little disk space is used.
  ASSERT_EQ(::truncate((root_ / "FISHNEWS.DAT").c_str(), static_cast<off_t>(kFiveGibibytes)), 0)
      << std::strerror(errno);
  GameDirectory directory(root_);
  // A limit equal to the size is accepted, and only the first 4 bytes are read.
  const FileRead read = directory.Read("FISHNEWS.DAT", 4, kFiveGibibytes);
  ASSERT_TRUE(read.bytes) << std::strerror(read.openError);
  EXPECT_EQ(*read.bytes, (std::vector<std::uint8_t>{'n', 'e', 'w', 's'}));
  // A limit one byte smaller is refused, which shows the full 64-bit size is compared.
  ExpectIoError([&] { directory.Read("FISHNEWS.DAT", 4, kFiveGibibytes - 1); }, EFBIG, "FISHNEWS.DAT");
  // Replacing the huge file with three bytes must work and shrink it.
  directory.Replace("FISHNEWS.DAT", std::vector<std::uint8_t>{'o', 'l', 'd'});
  EXPECT_EQ(temporary_.ReadFile("FISHNEWS.DAT"), "old");
}

}  // namespace
}  // namespace mirelund
