/*
 * Tests of the weekly tournament roll-over, run on files written into the fixture's directory.
 * Each test writes PLAYER.DAT from PlayerRecord values and TOURMENT.DAT from a byte pattern. It
 * then runs either the roll-over alone (RollOver) or the player check followed by the roll-over
 * (Maintain), and compares the console output and the bytes left on disk. The cases cover when the
 * roll-over is due, what it moves and clears, how a short tournament file stops it before the
 * player file changes, and how the flag behaves over several weekends.
 */
#include "common/io_error.h"
#include "common/player.h"
#include "common/tournament.h"
#include "nightmaint/daily_jobs.h"
#include "nightmaint/job_test_fixture.h"
#include "tests/support/expect_io_error.h"

namespace mirelund {
namespace {

constexpr const char* kRollOverLine = "Getting winners of this weeks tournament\r\n";

// Every byte starts from a pattern shifted by the seed, so fields no test sets still differ
// between records, and a byte compare shows any byte the roll-over touched by mistake; only the
// name, both weekly tallies and DaysAway get chosen values.
PlayerRecord Record(std::uint8_t seed, std::uint16_t tally1, std::uint16_t tally2) {
  PlayerRecordBytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(seed * 3 + i);
  PlayerRecord record = PlayerRecord::Decode(bytes);
  record.Name.SetText("Player");
  record.WeekTally1 = tally1;
  record.WeekTally2 = tally2;
  record.DaysAway = 1;
  return record;
}

// The i*11+3 pattern makes a moved block recognisable by its bytes; after it, the first byte of
// each entry is set to 4.
std::vector<std::uint8_t> Standings() {
  std::vector<std::uint8_t> bytes(kTournamentFileSize);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 11 + 3);
  for (std::size_t entry = 0; entry < kTournamentEntries; ++entry) bytes[entry * kTournamentEntrySize] = 4;
  return bytes;
}

class RollOverTest : public JobTest {
 protected:
  void WritePlayers(std::uint16_t flag) {
    PlayerRecord header = Record(0, 5, 6);
    header.RolloverFlag = flag;
    // players_ keeps the records as written, so a test can build the expected file from them after
    // the run; the header's tallies 5 and 6 are cleared like any other record's.
    players_ = {header, Record(1, 100, 200), Record(2, 7, 8)};
    WriteFile("PLAYER.DAT", EncodePlayerFile(players_));
  }
  std::vector<PlayerRecord> Players() const { return DecodePlayerFile(ReadFile("PLAYER.DAT"), "PLAYER.DAT"); }
  std::uint16_t Flag() const { return Players().front().RolloverFlag; }
  // The roll-over job on the player file as it stands, and the commit of the files, the news
  // left out.
  void RollOver(GameDate date) {
    auto run = Run(date);
    // Wrapping the file as read skips the player check, so DaysAway and the other fields reach the
    // roll-over unchanged and only its own edits appear in PLAYER.DAT.
    FinishDailyJobs(run, PlayerFileUpdate(*ReadPlayerFile(directory_)), {});
  }
  // The whole day: the player check first, as the run does it.
  void Maintain(GameDate date) {
    auto run = Run(date);
    FinishDailyJobs(run, CheckPlayers(run), {});
  }

  std::vector<PlayerRecord> players_;
};

TEST_F(RollOverTest, FlagFollowsTheWeekAsTheStateTableSays) {
  // Any nonzero flag counts as done: on a weekend a flag of 1 stays 1 just as 255 stays 255, while
  // on a weekday any nonzero flag drops to 0.
  struct Case {
    std::uint16_t flagBefore;
    int day;  // 5 Saturday, 6 Sunday, 7 Monday, 11 Friday
    bool rollsOver;
    std::uint16_t flagAfter;
  } cases[] = {
      {0, 5, true, 255},    {0, 6, true, 255},     {0, 7, false, 0},   {0, 11, false, 0},
      {255, 5, false, 255}, {1, 6, false, 1},      {255, 7, false, 0}, {1, 11, false, 0},
  };
  for (const Case& c : cases) {
    WritePlayers(c.flagBefore);
    // Both files are rewritten for each case, so one case's roll-over never feeds the next.
    WriteFile("TOURMENT.DAT", Standings());
    const auto playersBefore = ReadFile("PLAYER.DAT");
    RollOver(Day(c.day));
    const std::string label = "flag " + std::to_string(c.flagBefore) + " day " + std::to_string(c.day);
    EXPECT_EQ(Output(), c.rollsOver ? kRollOverLine : "") << label;
    EXPECT_EQ(Flag(), c.flagAfter) << label;
    EXPECT_EQ(ReadFile("TOURMENT.DAT") != Standings(),
              c.rollsOver)
        << label;
    // Only an unchanged flag leaves the player file byte-for-byte the same; a weekday reset
    // rewrites the header even though nothing else moves.
    if (c.flagBefore == c.flagAfter && !c.rollsOver) {
      EXPECT_EQ(ReadFile("PLAYER.DAT"), playersBefore) << label;
    }
  }
}

TEST_F(RollOverTest, StandingsMoveToLastWeekAndWeeklyValuesClearEverywhereElseUntouched) {
  WritePlayers(0);
  const auto before = Standings();
  WriteFile("TOURMENT.DAT", before);
  RollOver(Day(5));

  const auto after = ReadFile("TOURMENT.DAT");
  ASSERT_EQ(after.size(), kTournamentFileSize);
  const TournamentTable empty = TournamentTable::AllEmpty();
  const TournamentBytes emptyBytes = empty.Encode();
  // The first 90 bytes match a table of empty entries, and the rest match the old file's leading
  // bytes, so the old block moved 90 bytes further in and its last 90 bytes were dropped.
  EXPECT_TRUE(std::equal(after.begin(), after.begin() + 90, emptyBytes.begin()));
  EXPECT_TRUE(std::equal(after.begin() + 90, after.end(), before.begin()));

  std::vector<PlayerRecord> expected = players_;
  for (PlayerRecord& record : expected) record.WeekTally1 = record.WeekTally2 = 0;
  // Every record's tallies are cleared, but only the header gets the done flag.
  expected.front().RolloverFlag = 255;
  EXPECT_EQ(ReadFile("PLAYER.DAT"), EncodePlayerFile(expected));
  EXPECT_EQ(Names(), (std::vector<std::string>{"PLAYER.DAT", "TOURMENT.DAT"}));
}

TEST_F(RollOverTest, BytesBeyondTheBlockAreDroppedOnRewrite) {
  WritePlayers(0);
  std::vector<std::uint8_t> longer = Standings();
  longer.insert(longer.end(), {1, 2, 3});
  WriteFile("tourment.dat", longer);
  RollOver(Day(6));
  // The file is read back under its lower-case name and must be exactly the block's size, so the
  // three extra bytes are gone.
  EXPECT_EQ(ReadFile("tourment.dat").size(), kTournamentFileSize);
}

TEST_F(RollOverTest, ShortTournamentFileIsReportedBeforeAnyPlayerChanges) {
  WritePlayers(0);
  std::vector<std::uint8_t> shortFile = Standings();
  shortFile.pop_back();
  WriteFile("TOURMENT.DAT", shortFile);
  const auto playersBefore = ReadFile("PLAYER.DAT");
  ExpectIoError([&] { RollOver(Day(5)); }, kErrorShortRead, "TOURMENT.DAT");
  // The console line is printed before the read, so it appears even though the read fails.
  EXPECT_EQ(Output(), kRollOverLine);
  EXPECT_EQ(ReadFile("PLAYER.DAT"), playersBefore);
  EXPECT_EQ(ReadFile("TOURMENT.DAT"), shortFile);
}

TEST_F(RollOverTest, ShortTournamentFileOnARollOverDayStillSavesThePlayerCheck) {
  WritePlayers(0);
  std::vector<std::uint8_t> shortFile = Standings();
  shortFile.pop_back();
  WriteFile("TOURMENT.DAT", shortFile);
  auto run = Run(Day(6));
  // CheckPlayers runs outside the expectation, so its work (players[1].DaysAway from 1 to 2) is
  // held before the roll-over fails.
  PlayerFileUpdate checked = CheckPlayers(run);
  ExpectIoError([&] { FinishDailyJobs(run, std::move(checked), {}); }, kErrorShortRead, "TOURMENT.DAT");
  const std::vector<PlayerRecord> players = Players();
  ASSERT_EQ(players.size(), 3u);
  EXPECT_EQ(players[1].DaysAway, 2) << "the player check's work is on disk";
  EXPECT_EQ(players[1].WeekTally1, 100) << "the weekly values are not cleared";
  // With the flag still 0, the next weekend run is still due to roll over.
  EXPECT_EQ(players[0].RolloverFlag, 0);
  EXPECT_EQ(ReadFile("TOURMENT.DAT"), shortFile);
}

TEST_F(RollOverTest, FirstRunEverOnASundayStartsBothFiles) {
  // Neither file exists here: the check starts a player file holding only the header, and the
  // missing tournament file reads as all empty, so the table written is empty throughout.
  Maintain(Day(6));
  EXPECT_EQ(Output(), std::string("Checking players\r\n") + kRollOverLine);
  const auto records = Players();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].RolloverFlag, 255);
  EXPECT_EQ(records[0].WeekTally1, 0);
  EXPECT_EQ(records[0].WeekTally2, 0);
  const TournamentBytes empty = TournamentTable::AllEmpty().Encode();
  EXPECT_EQ(ReadFile("TOURMENT.DAT"), std::vector<std::uint8_t>(empty.begin(), empty.end()));
}

TEST_F(RollOverTest, OnlyTheFirstRunOfAWeekendAfterAWeekdayRollsOver) {
  struct Step {
    int day;
    bool rollsOver;
  } steps[] = {
      {5, true},   // Saturday
      {5, false},  // the same Saturday again
      {6, false},  // Sunday
      {11, false}, // Friday: the next weekend is due
      {12, true},  // Saturday
      {13, false}, // Sunday
      {19, false}, // the next Saturday, with no weekday run between
      {20, false}, // Sunday
  };
  // PLAYER.DAT is written only once, so the flag carries across steps; the Friday run clears it,
  // which lets day 12 roll over, while day 19 follows Sunday 13 with no weekday run and still
  // finds 255.
  WritePlayers(0);
  for (const Step& step : steps) {
    const auto tournamentBefore = ReadFile("TOURMENT.DAT");
    Maintain(Day(step.day));
    // The line is searched for rather than matched whole, because Maintain prints the player
    // check's line first.
    EXPECT_EQ(Output().find(kRollOverLine) != std::string::npos, step.rollsOver) << "day " << step.day;
    if (!step.rollsOver) {
      EXPECT_EQ(ReadFile("TOURMENT.DAT"), tournamentBefore) << "day " << step.day;
    }
  }
}

}  // namespace
}  // namespace mirelund
