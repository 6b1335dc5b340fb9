/*
 * Tests GameDirectory on real files written under the DirectoryTest fixture's root_. They check
 * that a name in any case resolves to the directory's own spelling, and that one rule picks among
 * twins for FindExisting, Read and Replace alike. They also check that FindMatching sorts
 * case-folded and leaves out hidden names and directories. Other tests check what a read refuses:
 * a FIFO, a kernel view reached through a link, a file over the size limit, and a record that is
 * too short. Failures are checked through ExpectIoError, by errno value and the file the error
 * names.
 */
#include "common/game_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "common/file_replacement.h"
#include "common/text_fields.h"
#include "tests/support/directory_test.h"
#include "tests/support/expect_io_error.h"
#include "tests/support/temporary_directory.h"

namespace mirelund {
namespace {

namespace fs = std::filesystem;

using GameDirectoryTest = DirectoryTest;

TEST_F(GameDirectoryTest, NamesMatchWithoutCaseAndKeepTheirSpelling) {
  Write("player.dat", "x");
  GameDirectory directory(root_);
  EXPECT_EQ(directory.FindExisting("PLAYER.DAT"), "player.dat");
  EXPECT_EQ(directory.FindExisting("FISHDAT.ABC"), std::nullopt);
  // Replace through the upper-case name writes under the existing lower-case spelling, so no
  // second file appears beside it.
  Replace(directory, "PLAYER.DAT", std::vector<std::uint8_t>{'y'});
  EXPECT_TRUE(fs::exists(root_ / "player.dat"));
  EXPECT_FALSE(fs::exists(root_ / "PLAYER.DAT"));
}

TEST_F(GameDirectoryTest, TwoSpellingsOfANameAreNamedInAWarningOnce) {
  Write("PLAYER.DAT", "x");
  Write("player.dat", "y");
  Write("Player.Dat", "z");
  GameDirectory directory(root_);
  // Stderr is captured across all four lookups, so the one expected line proves the warning comes
  // once per run and not once per lookup; its spellings are listed in byte order, upper case
  // first.
  testing::internal::CaptureStderr();
  EXPECT_EQ(directory.FindExisting("PLAYER.DAT"), "PLAYER.DAT");
  EXPECT_EQ(directory.FindExisting("player.DAT"), "PLAYER.DAT");
  EXPECT_EQ(directory.FindExisting("player.dat"), "PLAYER.DAT") << "the spelling asked for does not decide";
  // A name with no file gives nullopt and adds nothing to the warnings.
  EXPECT_EQ(directory.FindExisting("NEWS.DAT"), std::nullopt);
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_EQ(warnings, "common_tests: warning: PLAYER.DAT, Player.Dat and player.dat differ only in case; PLAYER.DAT "
                      "is used (in " + root_.string() + ")\n");
}

// Every program asks for its files in its own spelling (creelog for "tourment.dat" and
// "score.dat", the others in upper case); wherever twins stand, all of them get the same file:
// the upper-case one when it is there, else the first in byte order.
TEST_F(GameDirectoryTest, OneRulePicksAmongTwinsWhateverSpellingAProgramAsksFor) {
  // Each case is the files to create and the twin every program must get; in {"score.dat",
  // "scoRE.dat"} neither is upper case, so the first in byte order wins: 'R' (0x52) sorts before
  // 'r' (0x72), giving "scoRE.dat".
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
    TemporaryDirectory temporary;
    // Each file holds its own name as content, so the bytes read show which twin was opened.
    for (const std::string& name : c.present) temporary.WriteFile(name, name);
    const GameDirectory directory(temporary.Path());
    testing::internal::CaptureStderr();
    // Asking in the upper-case form and in the first and last spellings written shows that the
    // spelling asked for never changes the pick.
    const std::string asks[] = {UpperCase(c.used), c.present.front(), c.present.back()};
    for (const std::string& asked : asks) {
      SCOPED_TRACE(asked);
      EXPECT_EQ(directory.FindExisting(asked), c.used);
      const FileRead read = directory.Read(asked);
      EXPECT_EQ(read.name, c.used);
      EXPECT_EQ(std::string(read.bytes->begin(), read.bytes->end()), c.used);
    }
    // Replacing through the last spelling must overwrite only the chosen twin; the others still
    // hold their own names.
    Replace(directory, c.present.back(), std::vector<std::uint8_t>{'n', 'e', 'w'});
    EXPECT_NE(testing::internal::GetCapturedStderr().find("; " + c.used + " is used"), std::string::npos);
    for (const std::string& name : c.present) {
      EXPECT_EQ(temporary.ReadFile(name), name == c.used ? "new" : name) << "only the one used is written";
    }
  }
}

TEST_F(GameDirectoryTest, SearchIsSortedCaseFoldedAndSkipsHiddenAndDirectories) {
  for (const char* name : {"LAKEMAP.ZZZ", "lakemap.abc", "LAKEMAP.MID", ".LAKEMAP.HID", "OTHER.DAT"}) {
    Write(name, "x");
  }
  fs::create_directory(root_ / "LAKEMAP.DIR");
  // The hidden ".LAKEMAP.HID" and the directory LAKEMAP.DIR also match the pattern but are left
  // out; case-folded order puts "lakemap.abc" first, though in bytes it sorts after the upper-case
  // names.
  const auto found = GameDirectory(root_).FindMatching("LAKEMAP.???");
  EXPECT_EQ(found, (std::vector<std::string>{"lakemap.abc", "LAKEMAP.MID", "LAKEMAP.ZZZ"}));
}

TEST_F(GameDirectoryTest, ShortRecordIsError100AndMissingFileCarriesErrno) {
  // 179 bytes is one short of the 180-byte record, so ReadRecord throws kErrorShortRead naming the
  // directory's spelling, not the one asked.
  Write("TOURMENT.DAT", std::string(179, 'x'));
  GameDirectory directory(root_);
  ExpectIoError([&] { directory.ReadRecord<180>("tourment.dat"); }, kErrorShortRead, "TOURMENT.DAT");
  // ReadRecord throws ENOENT for a missing file, while Read below only reports it, with Missing()
  // true.
  ExpectIoError([&] { directory.ReadRecord<180>("SCORE.DAT"); }, ENOENT, "SCORE.DAT");
  const FileRead none = directory.Read("NONE.DAT", 10);
  EXPECT_FALSE(none.bytes);
  EXPECT_TRUE(none.Missing());
  EXPECT_EQ(none.openError, ENOENT);
  const FileRead found = directory.Read("tourment.dat");
  EXPECT_EQ(found.name, "TOURMENT.DAT") << "the spelling the directory holds";
  EXPECT_EQ(found.bytes->size(), 179u);
}

TEST_F(GameDirectoryTest, AFifoUnderADataFileNameIsNotOpenedAndNeverBlocks) {
  // Opening a FIFO for reading blocks until a writer comes, so this test would hang if Read opened
  // it rather than refusing with EINVAL.
  ASSERT_EQ(::mkfifo((root_ / "PLAYER.DAT").c_str(), 0644), 0);
  const FileRead read = GameDirectory(root_).Read("player.dat", 78);
  EXPECT_FALSE(read.bytes);
  EXPECT_FALSE(read.Missing()) << "a FIFO is there, but not a file to read";
  EXPECT_EQ(read.openError, EINVAL);
}

TEST_F(GameDirectoryTest, AFileLargerThanTheGameWritesIsRefusedBeforeItIsRead) {
  Write("PLAYER.DAT", std::string(1000, 'p'));
  GameDirectory directory(root_);
  // All four entry points refuse the 1000-byte file under a limit of 999; a limit of exactly 1000
  // admits it, and a missing file passes RefuseLargerThan even with a limit of 0.
  const std::function<void()> reads[] = {
      [&] { directory.Read("PLAYER.DAT", kWholeFile, 999); },
      [&] { directory.ReadLarge("player.dat", {}, 999); },
      [&] { directory.ReadInStretches("PLAYER.DAT", 78, [](std::span<std::uint8_t>) { return true; }, 999); },
      [&] { directory.RefuseLargerThan("player.dat", 999); },
  };
  for (const auto& read : reads) ExpectIoError(read, EFBIG, "PLAYER.DAT");
  EXPECT_EQ(directory.Read("PLAYER.DAT", kWholeFile, 1000).bytes->size(), 1000u);
  directory.RefuseLargerThan("PLAYER.DAT", 1000);
  directory.RefuseLargerThan("NONE.DAT", 0);
}

TEST_F(GameDirectoryTest, TheKernelsViewsAreNoDataFiles) {
  // The link leads to a file under /proc; Read follows the name and reports EINVAL without reading
  // the target.
  fs::create_symlink("/proc/self/environ", root_ / "TOURMENT.DAT");
  const FileRead read = GameDirectory(root_).Read("TOURMENT.DAT");
  EXPECT_FALSE(read.bytes);
  EXPECT_EQ(read.openError, EINVAL);
}

// A file past 4 GiB (sparse, so it takes no room) is opened, its size seen whole and the file
// replaced, on a 32-bit host as well: cut to 32 bits its 5 GiB would read as 1 GiB, under the
// limit that refuses it below.
TEST_F(GameDirectoryTest, AFileLargerThanFourGibibytesIsSeenWhole) {
  // 5 << 30 is 5,368,709,120 bytes; truncate extends the 4-byte file to that size without writing
  // the rest.
  constexpr std::uint64_t kFiveGibibytes = std::uint64_t{5} << 30;
  Write("FISHNEWS.DAT", "news");
  ASSERT_EQ(::truncate((root_ / "FISHNEWS.DAT").c_str(), static_cast<off_t>(kFiveGibibytes)), 0)
      << std::strerror(errno);
  GameDirectory directory(root_);
  // A limit equal to the size admits the file, and only its first 4 bytes are read; one byte less
  // throws EFBIG.
  const FileRead read = directory.Read("FISHNEWS.DAT", 4, kFiveGibibytes);
  ASSERT_TRUE(read.bytes) << std::strerror(read.openError);
  EXPECT_EQ(*read.bytes, (std::vector<std::uint8_t>{'n', 'e', 'w', 's'}));
  ExpectIoError([&] { directory.Read("FISHNEWS.DAT", 4, kFiveGibibytes - 1); }, EFBIG, "FISHNEWS.DAT");
  // The replacement must cope with looking up a 5 GiB original; the new content is read back
  // through the fixture's temporary_.
  Replace(directory, "FISHNEWS.DAT", std::vector<std::uint8_t>{'o', 'l', 'd'});
  EXPECT_EQ(temporary_.ReadFile("FISHNEWS.DAT"), "old");
}

}  // namespace
}  // namespace mirelund
