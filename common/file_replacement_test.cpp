/*
 * Tests how data files in a game directory are replaced, staged, created, removed and cleaned up.
 * Each test writes files under root_, builds a GameDirectory on it and checks the contents, modes,
 * owners and entry count afterwards. Names are often asked in another case than they are stored
 * in, and the file found is still the one changed. Refusals are checked through ExpectIoError
 * against a specific errno, and then the test checks that nothing was left half written.
 */
#include "common/file_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "common/update_journal.h"
#include "tests/support/directory_test.h"
#include "tests/support/expect_io_error.h"
#include "tests/support/temporary_directory.h"

namespace mirelund {
namespace {

namespace fs = std::filesystem;

using FileReplacementTest = DirectoryTest;

TEST_F(FileReplacementTest, ReplaceKeepsPermissionBitsAndLeavesNoScratchFile) {
  Write("FISHDAT.ABC", "old");
  ::chmod((root_ / "FISHDAT.ABC").c_str(), 0640);
  GameDirectory directory(root_);
  Replace(directory, "FISHDAT.ABC", std::vector<std::uint8_t>{'n', 'e', 'w', '!'});
  struct stat info {};
  ASSERT_EQ(::stat((root_ / "FISHDAT.ABC").c_str(), &info), 0);
  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
  // file-type bits of st_mode.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(directory.ReadAll("FISHDAT.ABC"), (std::vector<std::uint8_t>{'n', 'e', 'w', '!'}));
  // One entry means the replaced file alone, with no scratch file left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
}

TEST_F(FileReplacementTest, StagedFilesWaitForPutInPlaceAndADroppedOneLeavesNoScratchFile) {
  Write("PLAYER.DAT", "old players");
  Write("FISHNEWS.DAT", "old news");
  GameDirectory directory(root_);
  std::vector<StagedReplacement> staged;
  staged.push_back(Stage(directory, "PLAYER.DAT", std::vector<std::uint8_t>{'p'}));
  staged.push_back(Stage(directory, "fishnews.dat", std::vector<std::uint8_t>{'n'}));
  const std::string oldPlayers = "old players";
  EXPECT_EQ(directory.ReadAll("PLAYER.DAT"), std::vector<std::uint8_t>(oldPlayers.begin(), oldPlayers.end()));
  // Four entries are the two originals plus one scratch file per staged replacement; the originals
  // are untouched until PutInPlace.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 4);
  PutInPlace(directory, staged);
  EXPECT_EQ(directory.ReadAll("PLAYER.DAT"), std::vector<std::uint8_t>{'p'});
  EXPECT_EQ(directory.ReadAll("FISHNEWS.DAT"), std::vector<std::uint8_t>{'n'});
  { StagedReplacement dropped = Stage(directory, "PLAYER.DAT", std::vector<std::uint8_t>{'x'}); }
  EXPECT_EQ(directory.ReadAll("PLAYER.DAT"), std::vector<std::uint8_t>{'p'});
  // Destroying a StagedReplacement without PutInPlace leaves the old content, and its scratch file
  // is gone, so the count is back to 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 2);
}

TEST_F(FileReplacementTest, RunAsRootNewFilesBelongToTheDirectoryAndReplacedOnesKeepTheirOwner) {
  // Only root may chown files to other users, so the test cannot set up its owners otherwise.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give files away";
  constexpr uid_t kBbsUser = 4321;
  constexpr gid_t kBbsGroup = 8765;
  ASSERT_EQ(::chown(root_.c_str(), kBbsUser, kBbsGroup), 0);
  Write("OLD.DAT", "old");
  ASSERT_EQ(::chown((root_ / "OLD.DAT").c_str(), 55, 66), 0);
  GameDirectory directory(root_);
  const std::vector<std::uint8_t> bytes{'x'};
  Replace(directory, "NEW.DAT", bytes);
  CreateNew(directory, "CREATED.DAT", bytes);
  // Asked as "old.dat", this still replaces OLD.DAT, whose owner 55:66 must survive.
  Replace(directory, "old.dat", bytes);
  auto owner = [&](const char* name) {
    struct stat info {};
    EXPECT_EQ(::stat((root_ / name).c_str(), &info), 0) << name;
    return std::pair(info.st_uid, info.st_gid);
  };
  // New files take the directory's owner 4321:8765, not root's.
  EXPECT_EQ(owner("NEW.DAT"), std::pair(kBbsUser, kBbsGroup));
  EXPECT_EQ(owner("CREATED.DAT"), std::pair(kBbsUser, kBbsGroup));
  EXPECT_EQ(owner("OLD.DAT"), std::pair(uid_t{55}, gid_t{66}));
}

TEST_F(FileReplacementTest, AWriteProtectedFileIsNeverReplacedNorRemoved) {
  Write("PLAYER.DAT", "old players");
  Write("pline.cfg", "old settings");
  Write("FISHDAT.ABC", "fish");
  // fishdat.abc is left writable, so it is the one spelling RemoveEverySpelling may take away.
  Write("fishdat.abc", "more fish");
  for (const char* name : {"PLAYER.DAT", "pline.cfg", "FISHDAT.ABC"}) ::chmod((root_ / name).c_str(), 0444);
  GameDirectory directory(root_);
  const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
  // TOURMENT.DAT is new and would be allowed alone, but player.dat resolves to the protected
  // PLAYER.DAT, so the whole set must be refused.
  const Replacement together[] = {{"TOURMENT.DAT", bytes}, {"player.dat", bytes}};
  const std::function<void()> writes[] = {
      [&] { Replace(directory, "player.dat", bytes); },
      [&] { Replace(directory, "PLINE.CFG", bytes); },
      [&] { ReplaceTogether(directory, together); },
  };
  for (const auto& write : writes) {
    ExpectIoError(write, EACCES);  // a write-protected file is never replaced
  }
  RemoveEverySpelling(directory, "FISHDAT.ABC");
  const std::string oldPlayers = "old players";
  EXPECT_EQ(directory.ReadAll("PLAYER.DAT"), std::vector<std::uint8_t>(oldPlayers.begin(), oldPlayers.end()));
  EXPECT_FALSE(fs::exists(root_ / "TOURMENT.DAT")) << "nothing of a refused change is written";
  EXPECT_TRUE(fs::exists(root_ / "FISHDAT.ABC"));
  EXPECT_FALSE(fs::exists(root_ / "fishdat.abc")) << "the spelling that may go goes";
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root_)) names.push_back(entry.path().filename());
  // The three left are PLAYER.DAT, pline.cfg and FISHDAT.ABC.
  EXPECT_EQ(names.size(), 3u) << "no scratch file is left";
}

TEST_F(FileReplacementTest, ALinkIsReadThroughButNeverReplacedAndNoSpecialModeBitIsCarried) {
  Write("target", "linked");
  Write("SETUID.DAT", "old");
  // 06775 | S_ISVTX is 07775: setuid, setgid and sticky on top of 0775.
  ASSERT_EQ(::chmod((root_ / "SETUID.DAT").c_str(), 06775 | S_ISVTX), 0);
  fs::create_symlink("target", root_ / "PLAYER.DAT");
  fs::create_symlink("target", root_ / "CREELOG.ASC");
  fs::create_symlink("nowhere", root_ / "FISHDAT.ABC");
  GameDirectory directory(root_);
  const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
  EXPECT_EQ(directory.ReadAll("player.dat").size(), 6u) << "a link is read through";
  const std::function<void()> writes[] = {
      [&] { Replace(directory, "PLAYER.DAT", bytes); },   // read through the link before
      [&] { Replace(directory, "creelog.asc", bytes); },  // never read
      [&] { Stage(directory, "FISHDAT.ABC", bytes); },    // a dangling link
  };
  // Each case fails with ELOOP whether or not the link was read before or points anywhere.
  for (const auto& write : writes) ExpectIoError(write, ELOOP);
  EXPECT_TRUE(fs::is_symlink(root_ / "PLAYER.DAT"));
  EXPECT_TRUE(fs::is_symlink(root_ / "FISHDAT.ABC"));
  Replace(directory, "SETUID.DAT", bytes);
  // Only 0775 survives; the special bits 07000 are not carried into the replacement.
  EXPECT_EQ(fs::status(root_ / "SETUID.DAT").permissions(), static_cast<fs::perms>(0775));
  // Replacements through a link are refused, so the linked file's mode stays without special bits.
  EXPECT_EQ(fs::status(root_ / "target").permissions() & static_cast<fs::perms>(07000), fs::perms::none);
}

TEST_F(FileReplacementTest, AReplacedFileKeepsTheModeOfTheFileReadNotOfWhatWasPutUnderItsName) {
  Write("TOURMENT.DAT", "read");
  ::chmod((root_ / "TOURMENT.DAT").c_str(), 0640);
  GameDirectory directory(root_);
  directory.ReadAll("TOURMENT.DAT");
  Write("other", "swapped in");
  ::chmod((root_ / "other").c_str(), 0606);
  // The 0606 file now sits under the name, but it is not the file that was read.
  fs::rename(root_ / "other", root_ / "TOURMENT.DAT");
  Replace(directory, "TOURMENT.DAT", std::vector<std::uint8_t>{'x'});
  // The mode comes from the 0640 file that was read, not from the one renamed over it.
  EXPECT_EQ(fs::status(root_ / "TOURMENT.DAT").permissions(), static_cast<fs::perms>(0640));
  // The file read, still there and made writable since, is replaced as it stands now.
  Write("PLINE.CFG", "settings");
  ::chmod((root_ / "PLINE.CFG").c_str(), 0444);
  // Read while 0444; the chmod afterwards keeps the same inode, so it is still the file read.
  directory.ReadAll("PLINE.CFG");
  ::chmod((root_ / "PLINE.CFG").c_str(), 0664);
  Replace(directory, "PLINE.CFG", std::vector<std::uint8_t>{'y'});
  // Because it is the same file, its present mode 0664 is taken rather than the 0444 seen when
  // read.
  EXPECT_EQ(fs::status(root_ / "PLINE.CFG").permissions(), static_cast<fs::perms>(0664));
}

TEST_F(FileReplacementTest, ANameThatCannotBeLookedAtIsAnErrorNeverAMadeUpStatus) {
  // A link naming itself cannot be resolved, so looking at it fails with ELOOP.
  fs::create_symlink("LOOP.DAT", root_ / "LOOP.DAT");
  Write("dir/FILE.DAT", "x");
  GameDirectory directory(root_);
  const std::vector<std::uint8_t> bytes{'x'};
  ExpectIoError([&] { Replace(directory, "LOOP.DAT", bytes); }, ELOOP);
  // A name whose folder is a file: ENOTDIR, not "not there".
  Write("PLAIN", "x");
  ExpectIoError([&] { Replace(directory, "PLAIN/FILE.DAT", bytes); }, ENOTDIR);
  // Root passes directory permission checks, so the EACCES case can only be tested without root;
  // the mode is restored after.
  if (::geteuid() != 0) {
    ::chmod((root_ / "dir").c_str(), 0);
    ExpectIoError([&] { Replace(directory, "dir/FILE.DAT", bytes); }, EACCES);
    ::chmod((root_ / "dir").c_str(), 0755);
  }
}

// What killed runs left behind: the scratch files of the files our programs replace, once
// they are older than an hour (a younger one may still be being written); nothing else,
// whatever it is named.
TEST_F(FileReplacementTest, TheCleanUpRemovesOnlyStaleScratchFilesOfOurFiles) {
  // Each case is a name, its age in minutes and whether the clean-up must remove it.
  struct Case {
    const char* name;
    int minutesOld;
    bool removed;
  } cases[] = {
      {".PLAYER.DAT.p0Lk2W", 61, true},
      {".player.dat.Ab12Cd", 120, true},  // in any case
      {".TOURMENT.DAT.a1b2c3", 61, true},
      {".FISHNEWS.DAT.ZZZZZZ", 61, true},
      {".PLINE.CFG.000000", 61, true},
      {".LAKEMAP.ABC.zzzzzz", 61, true},
      {".FISHDAT.X.a1b2c3", 61, true},
      {".CREELOG.ANS.QQQQQQ", 61, true},
      {".CREELOG.ASC.qqqqqq", 61, true},
      {".PLAYER.DAT.Ab12Ce", 59, false},    // may still be being written
      {".NOTES.TXT.p0Lk2W", 120, false},    // not a file of ours
      {".LAKEMAP.ABCD.abcdef", 120, false},  // no lake map's name
      {".PLAYER.DAT.p0Lk2", 120, false},    // five characters, not mkstemp's six
      {".PLAYER.DAT.p0-k2W", 120, false},
      {"PLAYER.DAT.p0Lk2W", 120, false},  // not hidden
      {".mirelund-journal", 120, false},
      {".mirelund-lock", 120, false},
  };
  const auto now = std::chrono::system_clock::now();
  std::vector<std::string> stale;
  for (const Case& c : cases) {
    Write(c.name, "x");
    // Turns the age into a time_t, for example 61 minutes before now.
    const auto changed = std::chrono::system_clock::to_time_t(now - std::chrono::minutes(c.minutesOld));
    const struct timespec times[2] = {{changed, 0}, {changed, 0}};
    // The same time is given for access and modification; flag 0 follows links, and none are made
    // here.
    ASSERT_EQ(::utimensat(AT_FDCWD, (root_ / c.name).c_str(), times, 0), 0) << c.name;
    // The name test looks at the name alone: the 59-minute scratch file fits the pattern and is
    // kept only because of its age.
    EXPECT_EQ(IsDataFileScratchName(c.name), c.removed || c.minutesOld < 60) << c.name;
    if (c.removed) stale.push_back(c.name);
  }
  // A folder under a scratch file's name is not a file to remove.
  fs::create_directory(root_ / ".FISHNEWS.DAT.folder");
  // Two hours old, so only being a folder keeps it from removal.
  fs::last_write_time(root_ / ".FISHNEWS.DAT.folder", fs::file_time_type::clock::now() - std::chrono::hours(2));
  // The expected list is sorted to match the order the clean-up reports in.
  std::sort(stale.begin(), stale.end());
  // The same `now` is passed so the ages set above are measured against it.
  EXPECT_EQ(RemoveStaleScratchFiles(GameDirectory(root_), now), stale);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(root_ / c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_directory(root_ / ".FISHNEWS.DAT.folder"));
}

TEST(ScratchFiles, ScratchNamesGiveTheFileTheyReplace) {
  // The leading dot and the six-character suffix are cut off; a space inside the name is kept.
  EXPECT_EQ(ScratchTarget(".PLAYER.DAT.p0Lk2W"), "PLAYER.DAT");
  EXPECT_EQ(ScratchTarget(".LAKEMAP.A B.zzzzzz"), "LAKEMAP.A B");
  // Journal and lock names, names without the dot or suffix, an empty target and one with a slash
  // give no target.
  for (const char* name : {".mirelund-journal", ".mirelund-lock", "PLAYER.DAT", ".PLAYER.DAT", "..abcdef", ".a/b.abcdef"}) {
    EXPECT_FALSE(ScratchTarget(name)) << name;
  }
}

}  // namespace
}  // namespace mirelund
