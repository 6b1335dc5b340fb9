/*
 * Tests the update journal end to end: EncodeJournal and DecodeJournal on the text itself,
 * FinishInterruptedUpdate on directories left as a killed run would leave them, and
 * ReplaceTogether on a live directory. The fixture builds the interrupted state in a fixed order:
 * old files, then scratch files, then the journal, then some renames. Each case may damage that
 * state before the recovery runs. Each recovery test also runs the recovery a second time and
 * expects Outcome::None, so a finished or dropped update leaves nothing for the next run to act
 * on.
 */
#include "common/update_journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "common/game_directory.h"
#include "tests/support/temporary_directory.h"

namespace mirelund {
namespace {

namespace fs = std::filesystem;

// Each entry is scratch name, target name, size and inode; here each scratch name is a dot, the
// target, a dot and a six-character suffix.
const std::vector<JournalEntry> kTwoFiles = {
    {".TOURMENT.DAT.Xa31Qz", "TOURMENT.DAT", 180, 1183921},
    {".player.dat.p0Lk2W", "player.dat", 2340, 1183925},
};

TEST(UpdateJournal, ReadsBackWhatItWroteAndKnowsATornOne) {
  const std::string text = EncodeJournal(kTwoFiles);
  // Only the part before "check" is pinned. The target names are not written there, so the round
  // trip below must get them from the rest. Each entry line is size, inode, scratch-name length
  // and scratch name, e.g. 20 for ".TOURMENT.DAT.Xa31Qz".
  EXPECT_EQ(text.substr(0, text.find("check")),
            "Mirelund update journal 1\n2 files\n180 1183921 20 .TOURMENT.DAT.Xa31Qz\n2340 1183925 18 .player.dat.p0Lk2W\n");
  EXPECT_EQ(DecodeJournal(text), kTwoFiles);

  // Cut short anywhere, it is torn.
  for (std::size_t length = 0; length < text.size(); ++length) {
    // Every strict prefix, down to the empty string, must decode to nothing, so no shorter text
    // can pass as a complete journal.
    EXPECT_FALSE(DecodeJournal(text.substr(0, length))) << "cut to " << length;
  }
  // So is one changed byte, and a journal, however well checked, that names anything but
  // our scratch files or names none at all.
  std::string changed = text;
  // Byte 40 is the 8 in the first inode: 26 bytes of title line and 8 of "2 files" bring the entry
  // to byte 34, and "180 11" fills 34 to 39. Flipping its low bit makes 1183921 read 1193921,
  // still well formed, so only the check can catch it.
  changed[40] ^= 1;
  // Each list is encoded with a valid check, so its rejection comes from the names: no entries, a
  // path, a four-character suffix, a '!' in the suffix, and a name without the leading dot.
  const std::vector<std::vector<JournalEntry>> notOurs = {
      {},
      {{"../PLAYER.DAT.p0Lk2W", "", 1, 1}},
      {{".PLAYER.DAT.p0Lk", "", 1, 1}},
      {{".PLAYER.DAT.p0Lk2!", "", 1, 1}},
      {{"PLAYER.DAT", "", 1, 1}},
  };
  EXPECT_FALSE(DecodeJournal(changed));
  for (const auto& entries : notOurs) EXPECT_FALSE(DecodeJournal(EncodeJournal(entries))) << EncodeJournal(entries);
}

TEST(UpdateJournal, RemovalsFollowTheScratchFilesAndNameOnlyFishFiles) {
  const std::vector<JournalEntry> lakeSave = {
      {".LAKEMAP.ABC.Xa31Qz", "LAKEMAP.ABC", 2430, 77},
      JournalEntry::Removal("FISHDAT.ABC"),
      JournalEntry::Removal("fishdat.abc"),
  };
  const std::string text = EncodeJournal(lakeSave);
  // Removals follow the files as a count line and one length-prefixed name per line. Both
  // spellings of the fish file are kept as separate entries.
  EXPECT_EQ(text.substr(0, text.find("check")),
            "Mirelund update journal 1\n1 files\n2430 77 19 .LAKEMAP.ABC.Xa31Qz\n2 removals\n11 FISHDAT.ABC\n11 "
            "fishdat.abc\n");
  EXPECT_EQ(DecodeJournal(text), lakeSave);
  for (std::size_t length = 0; length < text.size(); ++length) {
    EXPECT_FALSE(DecodeJournal(text.substr(0, length))) << "cut to " << length;
  }
  // Rejected besides the lone removal: a name that is not a FISHDAT file, an empty extension, and
  // a path after the dot.
  const std::vector<std::vector<JournalEntry>> notOurs = {
      {JournalEntry::Removal("FISHDAT.ABC")},  // a removal alone replaces nothing
      {lakeSave[0], JournalEntry::Removal("PLAYER.DAT")},
      {lakeSave[0], JournalEntry::Removal("FISHDAT.")},
      {lakeSave[0], JournalEntry::Removal("FISHDAT./../x")},
  };
  for (const auto& entries : notOurs) EXPECT_FALSE(DecodeJournal(EncodeJournal(entries))) << EncodeJournal(entries);
}

// A game directory that a run killed during an update of A.DAT and B.DAT left behind.
class InterruptedUpdateTest : public ::testing::Test {
 protected:
  // Called again by the table-driven test after it wipes the directory, so each case starts from
  // the same two old files.
  void SetUp() override {
    Write("A.DAT", "old a");
    Write("B.DAT", "old b");
  }
  void Write(const std::string& name, const std::string& content) { temporary_.WriteFile(name, content); }
  std::string Read(const std::string& name) const { return temporary_.ReadFile(name); }
  // The scratch files written and the journal on disk, the first `renamed` renames done.
  void Interrupt(std::size_t renamed) {
    std::vector<JournalEntry> entries;
    for (const auto& [name, content] : {std::pair{"A.DAT", "new a!"}, std::pair{"B.DAT", "new b!!"}}) {
      const std::string scratch = std::string(".") + name + ".Ab3dE9";
      Write(scratch, content);
      // The content is a const char*, so it is made a string to take its length: 6 for A.DAT and 7
      // for B.DAT. The inode that stat reports for the scratch file is recorded with it.
      entries.push_back({scratch, name, std::string(content).size(), Inode(scratch)});
    }
    // The journal is written only after both scratch files, so the scratch files are complete at
    // every kill point modelled here unless a case damages them.
    Write(std::string(kJournalFileName), EncodeJournal(entries));
    // Renames go in journal order, A.DAT first, so renamed = 1 means A.DAT is new and B.DAT still
    // old.
    for (std::size_t i = 0; i < renamed; ++i) fs::rename(root_ / entries[i].scratch, root_ / entries[i].target);
  }
  std::uint64_t Inode(const std::string& name) const {
    // Zeroed so that a failed stat, which only records a test failure, returns inode 0 rather than
    // garbage.
    struct stat info {};
    EXPECT_EQ(::stat((root_ / name).c_str(), &info), 0);
    return info.st_ino;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_)) names.push_back(entry.path().filename());
    // Sorted so the comparisons do not depend on the order the directory lists its entries in.
    std::sort(names.begin(), names.end());
    return names;
  }

  TemporaryDirectory temporary_;
  // Declared after temporary_, so the directory exists before the reference binds to its path. The
  // path stays the same when a case removes and recreates the directory.
  const fs::path& root_ = temporary_.Path();
};

TEST_F(InterruptedUpdateTest, IsFinishedFromEveryKillPointOrDroppedWhenItCannotBe) {
  using Outcome = JournalRecovery::Outcome;
  struct Case {
    const char* what;
    std::size_t renamed;
    std::function<void(const fs::path&)> damage;
    Outcome outcome;
    const char* report;
    const char* a;
    const char* b;
  };
  const std::string finished = "Finished an interrupted update: A.DAT, B.DAT";
  // The damage runs after Interrupt. A scratch file cut to 3 of its 7 bytes, or missing, drops the
  // update and leaves the files as they stand, with A.DAT already new if its rename was done. A
  // journal one byte short is torn and dropped before anything is renamed.
  const Case cases[] = {
      {"before the renames", 0, {}, Outcome::Finished, finished.c_str(), "new a!", "new b!!"},
      {"between the renames", 1, {}, Outcome::Finished, finished.c_str(), "new a!", "new b!!"},
      {"after the renames", 2, {}, Outcome::Finished, finished.c_str(), "new a!", "new b!!"},
      {"a scratch file cut short", 0, [](const fs::path& root) { std::ofstream(root / ".B.DAT.Ab3dE9") << "new"; }, Outcome::Dropped,
       "Dropped an interrupted update of A.DAT, B.DAT: the new B.DAT (.B.DAT.Ab3dE9) is 3 bytes, not 7; no file was "
       "replaced",
       "old a", "old b"},
      {"a scratch file gone after the first rename", 1, [](const fs::path& root) { fs::remove(root / ".B.DAT.Ab3dE9"); },
       Outcome::Dropped,
       "Dropped an interrupted update of A.DAT, B.DAT: the new B.DAT (.B.DAT.Ab3dE9) is missing; A.DAT was replaced "
       "already",
       "new a!", "old b"},
      {"a scratch file gone before any rename", 0, [](const fs::path& root) { fs::remove(root / ".A.DAT.Ab3dE9"); },
       Outcome::Dropped,
       "Dropped an interrupted update of A.DAT, B.DAT: the new A.DAT (.A.DAT.Ab3dE9) is missing; no file was replaced",
       "old a", "old b"},
      {"a torn journal", 0,
       [](const fs::path& root) { fs::resize_file(root / kJournalFileName, fs::file_size(root / kJournalFileName) - 1); },
       Outcome::Dropped,
       "Dropped an interrupted update: its journal .mirelund-journal is torn (it was cut short before any file was "
       "replaced)",
       "old a", "old b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all then create_directory gives each case the same empty root, and SetUp writes the
    // old files back into it.
    fs::remove_all(root_);
    fs::create_directory(root_);
    SetUp();
    Interrupt(c.renamed);
    if (c.damage) c.damage(root_);
    const GameDirectory directory(root_);
    const JournalRecovery recovery = FinishInterruptedUpdate(directory);
    EXPECT_EQ(recovery.outcome, c.outcome);
    EXPECT_EQ(recovery.Report(), c.report);
    EXPECT_EQ(Read("A.DAT"), c.a);
    EXPECT_EQ(Read("B.DAT"), c.b);
    // Nothing of the update is left, except what a torn journal no longer names: those
    // scratch files are the maintenance's to remove once they are old.
    const bool torn = recovery.Report().find("torn") != std::string::npos;
    EXPECT_EQ(Names(), (torn ? std::vector<std::string>{".A.DAT.Ab3dE9", ".B.DAT.Ab3dE9", "A.DAT", "B.DAT"}
                             : std::vector<std::string>{"A.DAT", "B.DAT"}));
    // Looked at again (a kill during the recovery, then the next run), nothing more happens.
    EXPECT_EQ(FinishInterruptedUpdate(directory).outcome, Outcome::None);
  }
}

TEST_F(InterruptedUpdateTest, AWriteProtectedFileIsNotReplacedToFinishIt) {
  Interrupt(1);
  ::chmod((root_ / "B.DAT").c_str(), 0444);
  const GameDirectory directory(root_);
  try {
    // A.DAT is already new and B.DAT is read-only. rename(2) alone would replace a 0444 file in a
    // writable directory, so the expected EACCES naming B.DAT is the recovery's own refusal.
    FinishInterruptedUpdate(directory);
    // ADD_FAILURE is non-fatal, so the checks on B.DAT and the journal below still run.
    ADD_FAILURE() << "a write-protected file was replaced";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Code(), EACCES);
    EXPECT_EQ(error.File(), "B.DAT");
  }
  EXPECT_EQ(Read("B.DAT"), "old b");
  EXPECT_TRUE(fs::exists(root_ / kJournalFileName)) << "kept until the sysop decides";
}

// A lake save is one change: the map renamed, then its fish files removed. After a kill at
// any moment, the next program ends with the old map and its fish, or the new map and none.
TEST(InterruptedLakeSave, EndsWithTheOldMapAndItsFishOrTheNewMapAndNone) {
  // The steps follow the order of a save, and the checks below compare with >=, so a kill after a
  // step implies every earlier one. JournalTorn comes before JournalWritten, so the torn case
  // never also writes the whole journal.
  enum Step { ScratchWritten, JournalTorn, JournalWritten, MapRenamed, OneFishFileRemoved, FishFilesRemoved };
  struct Case {
    const char* what;
    Step killedAfter;
    bool newLake;
  };
  const Case cases[] = {
      {"the scratch file written, no journal yet", ScratchWritten, false},
      {"the journal cut short", JournalTorn, false},
      {"the journal on disk", JournalWritten, true},
      {"the map renamed", MapRenamed, true},
      {"one spelling of the fish file removed", OneFishFileRemoved, true},
      {"every fish file removed, the journal not yet", FishFilesRemoved, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryDirectory temporary;
    const fs::path& root = temporary.Path();
    auto read = [&](const char* name) {
      std::ifstream in(root / name, std::ios::binary);
      // "(none)" tells a missing file from an empty one.
      return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("(none)");
    };
    temporary.WriteFile("LAKEMAP.ABC", "old map");
    temporary.WriteFile("FISHDAT.ABC", "old fish");
    temporary.WriteFile("fishdat.abc", "old fish too");
    // Named as a removal below but write-protected. The test expects it to survive a finished
    // recovery and still appear in its report.
    temporary.WriteFile("FISHDAT.P", "write-protected");
    ::chmod((root / "FISHDAT.P").c_str(), 0444);
    const char* scratch = ".LAKEMAP.ABC.Ab3dE9";
    temporary.WriteFile(scratch, "new map");
    struct stat written {};
    ASSERT_EQ(::stat((root / scratch).c_str(), &written), 0);
    // Size 7 is the length of "new map", and the inode is the scratch file's own.
    const std::string journal = EncodeJournal({{scratch, "LAKEMAP.ABC", 7, written.st_ino},
                                               JournalEntry::Removal("FISHDAT.ABC"),
                                               JournalEntry::Removal("fishdat.abc"),
                                               JournalEntry::Removal("FISHDAT.P")});
    // A 60-byte prefix, which like any prefix decodes as torn, so the recovery keeps the old map
    // and fish.
    if (c.killedAfter == JournalTorn) temporary.WriteFile(std::string(kJournalFileName), journal.substr(0, 60));
    if (c.killedAfter >= JournalWritten) temporary.WriteFile(std::string(kJournalFileName), journal);
    if (c.killedAfter >= MapRenamed) fs::rename(root / scratch, root / "LAKEMAP.ABC");
    if (c.killedAfter >= OneFishFileRemoved) fs::remove(root / "FISHDAT.ABC");
    if (c.killedAfter >= FishFilesRemoved) fs::remove(root / "fishdat.abc");

    const GameDirectory directory(root);
    const JournalRecovery recovery = FinishInterruptedUpdate(directory);
    // Only the two kills before the whole journal reaches disk keep the old lake. From the full
    // journal on, even before the rename, the recovery completes the save.
    if (c.newLake) {
      EXPECT_EQ(recovery.Report(), "Finished an interrupted update: LAKEMAP.ABC, FISHDAT.ABC, fishdat.abc, FISHDAT.P");
      EXPECT_EQ(read("LAKEMAP.ABC"), "new map");
      EXPECT_EQ(read("FISHDAT.ABC"), "(none)");
      EXPECT_EQ(read("fishdat.abc"), "(none)");
    } else {
      EXPECT_EQ(read("LAKEMAP.ABC"), "old map");
      EXPECT_EQ(read("FISHDAT.ABC"), "old fish");
      EXPECT_EQ(read("fishdat.abc"), "old fish too");
    }
    EXPECT_EQ(read("FISHDAT.P"), "write-protected") << "left in place, as a save leaves it";
    // Gone in every case, whether the journal was torn or finished.
    EXPECT_FALSE(fs::exists(root / kJournalFileName));
    EXPECT_EQ(FinishInterruptedUpdate(directory).outcome, JournalRecovery::Outcome::None);
  }
}

TEST_F(InterruptedUpdateTest, ReplacingTogetherLeavesNoJournalAndNeverWritesOverOne) {
  const GameDirectory directory(root_);
  const std::vector<std::uint8_t> newA{'1'}, newB{'2'};
  const Replacement both[] = {{"A.DAT", newA}, {"B.DAT", newB}};
  // A successful ReplaceTogether leaves neither scratch files nor the journal behind.
  ReplaceTogether(directory, both);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A.DAT", "B.DAT"}));

  Write(std::string(kJournalFileName), "someone else's");
  try {
    // An existing journal is never written over: the call fails with EEXIST naming the journal
    // file.
    ReplaceTogether(directory, both);
    ADD_FAILURE() << "a journal was written over";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Code(), EEXIST);
    EXPECT_EQ(error.File(), kJournalFileName);
  }
  EXPECT_EQ(Read(std::string(kJournalFileName)), "someone else's");
  EXPECT_EQ(Names(), (std::vector<std::string>{".mirelund-journal", "A.DAT", "B.DAT"})) << "no scratch file is left";
}

TEST_F(InterruptedUpdateTest, FilesReplacedTogetherAllChangeOrNoneDoes) {
  GameDirectory directory(root_);
  const std::vector<std::uint8_t> newA{'n', 'e', 'w'}, newB{'B'};
  // The lower-case "a.dat" replaces the existing A.DAT: it is read back under A.DAT, and no a.dat
  // appears in the listing below.
  Replacement both[] = {{"a.dat", newA}, {"B.DAT", newB}};
  ReplaceTogether(directory, both);
  EXPECT_EQ(directory.ReadAll("A.DAT"), newA);
  EXPECT_EQ(directory.ReadAll("B.DAT"), newB);

  // The first rename fails (a directory stands under the name): nothing changes, and no
  // scratch file is left behind.
  fs::create_directory(root_ / "DIR.DAT");
  Write("DIR.DAT/inside", "x");
  Replacement failing[] = {{"DIR.DAT", newA}, {"B.DAT", newA}};
  EXPECT_THROW(ReplaceTogether(directory, failing), IoError);
  // B.DAT, second in the list, still holds newB from the first call, so the failure on the first
  // entry stopped the whole replacement.
  EXPECT_EQ(directory.ReadAll("B.DAT"), newB);
  std::vector<std::string> names;
  // Same listing as Names(), done inline. DIR.DAT is still there, and no scratch file or journal
  // remains.
  for (const auto& entry : fs::directory_iterator(root_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A.DAT", "B.DAT", "DIR.DAT"}));
}

}  // namespace
}  // namespace mirelund
