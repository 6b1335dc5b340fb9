/*
 * Drives the nightly player check through the fixture's directory. Each test builds records with
 * known byte patterns, writes PLAYER.DAT, runs CheckPlayers or one of its two paths, and compares
 * the committed file byte for byte. The tests cover the day stamp in the header and the rule that
 * a count read above 30 removes a player. They also cover "#" records, which go only in runs that
 * remove somebody, how names are shown, broken and unreadable files, and the file name and
 * permissions kept on replacement. The last test runs each case through the streamed path and
 * through the whole-file check, and requires the same error, output and files from both.
 */
#include <sys/stat.h>

#include <tuple>

#include "common/io_error.h"
#include "common/player.h"
#include "common/tournament.h"
#include "nightmaint/daily_jobs.h"
#include "nightmaint/job_test_fixture.h"
#include "tests/support/expect_io_error.h"

namespace mirelund {
namespace {

// A player whose every byte is distinct, so that a byte moved or lost shows.
PlayerRecord Player(const std::string& name, std::uint16_t daysAway, std::uint8_t seed) {
  PlayerRecordBytes bytes{};
  // Bytes count up from the seed and wrap at 256, so a shift anywhere changes what is read back.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(seed + i);
  PlayerRecord player = PlayerRecord::Decode(bytes);
  // The name and days away are written over the pattern, and every other field keeps its pattern
  // bytes.
  player.Name.SetText(name);
  player.DaysAway = daysAway;
  return player;
}

PlayerRecord Header() {
  // Seed 90 keeps the header's bytes apart from players seeded 1 to 6.
  PlayerRecord header = Player("", 0, 90);
  header.RolloverFlag = 0;
  return header;
}

// What the check makes of a player that stays.
PlayerRecord Checked(PlayerRecord player) {
  // Mirrors PlayerCheck::Check: the count grows by one after it is tested, and the day stamp
  // becomes 0xFFFF.
  ++player.DaysAway;
  player.DayStamp = 0xFFFF;
  return player;
}

class CheckPlayersTest : public JobTest {
 protected:
  void WritePlayers(const std::vector<PlayerRecord>& records) { WriteFile("PLAYER.DAT", EncodePlayerFile(records)); }
  std::vector<std::uint8_t> Expected(const std::vector<PlayerRecord>& records) { return EncodePlayerFile(records); }
  // The player check and the commit of its file alone.
  void Check(MaintenanceRun& run) { CommitPlayerFile(directory_, CheckPlayers(run)); }
};

// With no file, the result is the header NewPlayerHeader builds for weather 3 and day 9, and
// nothing more.
TEST_F(CheckPlayersTest, MissingFileIsCreatedWithTheHeaderAlone) {
  auto run = Run(Day(9), 3);
  Check(run);
  EXPECT_EQ(Output(), "Checking players\r\n");
  EXPECT_EQ(ReadFile("PLAYER.DAT"), Expected({NewPlayerHeader(3, 9)}));
}

TEST_F(CheckPlayersTest, HeaderAloneGetsTheDayAndNothingElseChanges) {
  WritePlayers({Header()});
  auto run = Run(Day(17), 1);
  Check(run);
  PlayerRecord header = Header();
  // Only the weather and the day stamp change; no scratch file is left beside PLAYER.DAT.
  header.Weather = 1;
  header.DayStamp = 17;
  EXPECT_EQ(Output(), "Checking players\r\n");
  EXPECT_EQ(ReadFile("PLAYER.DAT"), Expected({header}));
  EXPECT_EQ(Names(), std::vector<std::string>{"PLAYER.DAT"});
}

TEST_F(CheckPlayersTest, PlayersAwayTooLongGoAndTheOthersKeepEveryByteAndTheirOrder) {
  const PlayerRecord stays30 = Player("Ann Angler", 30, 1);
  const PlayerRecord goes31 = Player("Bob Bass", 31, 2);
  const PlayerRecord fresh = Player("Cy Carp", 0, 3);
  const PlayerRecord wrapped = Player("Dee", 65535, 4);
  const PlayerRecord marked = Player("#", 2, 5);
  WritePlayers({Header(), stays30, goes31, marked, fresh, wrapped});
  auto run = Run(Day(7));
  Check(run);

  // Dee's 65535 is above 30, so she goes even though her count would wrap to 0. The "#" record
  // goes silently because Bob goes; only players away too long are named.
  EXPECT_EQ(Output(), "Checking players\r\nDeleting Bob Bass\r\nDeleting Dee\r\n");
  PlayerRecord header = Header();
  header.Weather = 2;
  header.DayStamp = 7;
  // Ann reads 30, which is not above 30, so she stays and is written back with 31.
  EXPECT_EQ(ReadFile("PLAYER.DAT"), Expected({header, Checked(stays30), Checked(fresh)}));
  EXPECT_EQ(Names(), std::vector<std::string>{"PLAYER.DAT"});
}

TEST_F(CheckPlayersTest, MarkedRecordWaitsForARunThatRemovesSomebody) {
  const PlayerRecord marked = Player("#", 0, 5);
  const PlayerRecord other = Player("Eve", 29, 6);
  WritePlayers({Header(), marked, other});
  auto quiet = Run(Day(7));
  Check(quiet);
  // On day 7 Eve reads 29, nobody goes, and the mark stays.
  ASSERT_EQ(ReadFile("PLAYER.DAT").size(), 3 * kPlayerRecordSize) << "nobody removed, nothing compacted";

  auto next = Run(Day(8));
  Check(next);  // Eve reads 30 and stays
  ASSERT_EQ(ReadFile("PLAYER.DAT").size(), 3 * kPlayerRecordSize);
  auto third = Run(Day(9));
  Check(third);  // Eve reads 31 and goes, and the marked record with her
  EXPECT_EQ(Output(), "Checking players\r\nDeleting Eve\r\n");
  // Only the header remains: Eve is away too long, and the mark goes because she does.
  EXPECT_EQ(ReadFile("PLAYER.DAT").size(), kPlayerRecordSize);
}

TEST_F(CheckPlayersTest, HeaderStaysEvenWhenItsNameIsTheRemovalMark) {
  PlayerRecord header = Header();
  header.Name.SetText("#");
  // The header is never judged, because the streamed path copies it before its loop and the whole
  // path starts at record 1; Old at 40 goes, so a "#" player would go too, but the header stays.
  WritePlayers({header, Player("Old", 40, 1), Player("New", 1, 2)});
  auto run = Run(Day(7));
  Check(run);
  const auto records = DecodePlayerFile(ReadFile("PLAYER.DAT"), "PLAYER.DAT");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].DayStamp, 7);
  EXPECT_EQ(records[1].Name.Text(), "New");
}

TEST_F(CheckPlayersTest, NameIsShownAsItsGlyphsNotAsTerminalControls) {
  WritePlayers({Header(), Player("\x1b[2J\x82t\xe9", 31, 1)});
  auto run = Run(Day(7));
  Check(run);
  // WriteCp437 prints each byte as its code page 437 glyph in UTF-8, so the escape byte shows as a
  // printable character and never reaches the terminal as a control.
  EXPECT_EQ(Output(), "Checking players\r\nDeleting \xe2\x86\x90[2J\xc3\xa9t\xce\x98\r\n");
}

TEST_F(CheckPlayersTest, BrokenFileIsReportedByNameAndLeftAsItWas) {
  struct Case {
    const char* what;
    std::size_t size;
  } cases[] = {{"empty", 0}, {"partial last record", 2 * kPlayerRecordSize + 5}, {"shorter than a header", 40}};
  for (const Case& c : cases) {
    auto bytes = Expected({Header(), Player("A", 40, 1), Player("B", 1, 2)});
    bytes.resize(c.size);
    WriteFile("player.dat", bytes);
    auto run = Run(Day(7));
    SCOPED_TRACE(c.what);
    ExpectIoError([&] { Check(run); }, kErrorShortRead, "player.dat");
    EXPECT_EQ(ReadFile("player.dat"), bytes) << c.what;
    EXPECT_EQ(Names(), std::vector<std::string>{"player.dat"}) << c.what;
  }
}

TEST_F(CheckPlayersTest, UnreadableFileIsAnErrorNeverANewEmptyFile) {
  const auto bytes = Expected({Header(), Player("Kept", 1, 1)});
  WriteFile("PLAYER.DAT", bytes);
  std::filesystem::permissions(root_ / "PLAYER.DAT", std::filesystem::perms::none);
  // Root ignores permission bits, so a file that still reads would make the test meaningless.
  if (::access((root_ / "PLAYER.DAT").c_str(), R_OK) == 0) GTEST_SKIP() << "running with root rights";
  auto run = Run(Day(7));
  EXPECT_THROW(Check(run), IoError);
  // Read access is restored only so that the untouched bytes can be compared.
  std::filesystem::permissions(root_ / "PLAYER.DAT", std::filesystem::perms::owner_read);
  EXPECT_EQ(ReadFile("PLAYER.DAT"), bytes);
}

TEST_F(CheckPlayersTest, ReplacedFileKeepsItsSpellingAndPermissions) {
  // Player A at 40 goes, so the file is really replaced, and it must keep its lower-case name and
  // mode 0640.
  WriteFile("player.dat", Expected({Header(), Player("A", 40, 1)}));
  ::chmod((root_ / "player.dat").c_str(), 0640);
  auto run = Run(Day(7));
  Check(run);
  EXPECT_EQ(Names(), std::vector<std::string>{"player.dat"});
  struct stat info {};
  ASSERT_EQ(::stat((root_ / "player.dat").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// The check and the roll-over job as the whole run does them before the news: the file
// written to the new one as the old one is read when it can be; and with the check done on
// the file held whole.
void CheckPlayersAsTheRunDoes(MaintenanceRun& run) { FinishDailyJobs(run, CheckPlayers(run), {}); }
void CheckPlayersOnTheWholeFile(MaintenanceRun& run) {
  // CheckWholePlayerFile prints no heading of its own, so it is written here, which lets both ways
  // produce the same output.
  run.console.WriteLine("Checking players");
  FinishDailyJobs(run, CheckWholePlayerFile(run), {});
}

// Standings whose every byte shows where it went.
std::vector<std::uint8_t> Standings() {
  std::vector<std::uint8_t> bytes(kTournamentFileSize);
  // Each byte follows i * 11 + 3, except the first byte of each entry, which is then set to 4.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 11 + 3);
  for (std::size_t entry = 0; entry < kTournamentEntries; ++entry) bytes[entry * kTournamentEntrySize] = 4;
  return bytes;
}

TEST_F(CheckPlayersTest, TheRunWritesTheSameFilesAsItReadsTheOldOnes) {
  // Three stretches of players, some going and some marked "#", around the stretches' ends,
  // on a weekday and on a roll-over day (every weekly value cleared as the file is read);
  // then the cases done on the whole file: a "#" kept before somebody goes, a tournament file
  // that cannot be read on a roll-over day.
  std::vector<PlayerRecord> many = {Header()};
  // Players with n % 7 == 0 read 31 and go; the others read n % 30, from 0 to 29, and stay. The
  // "#" records at 999, 1999 and so on all come after player 7 goes. At 3361 records a stretch,
  // the 8000 records arrive in three stretches.
  for (int n = 1; n < 8000; ++n) {
    const bool marked = n % 1000 == 999;
    many.push_back(Player(marked ? "#" : "P" + std::to_string(n), static_cast<std::uint16_t>(n % 7 == 0 ? 31 : n % 30),
                          static_cast<std::uint8_t>(n)));
  }
  // The "#" at record 1 is written while nobody has gone yet; when Goes then reads 31, the
  // streamed path would have to take back that mark, so it hands the run to the whole-file check.
  std::vector<PlayerRecord> markedFirst = {Header(), Player("#", 1, 1), Player("Goes", 31, 2), Player("Stays", 3, 3)};
  std::vector<std::uint8_t> shortStandings = Standings();
  // One byte short, so reading the standings fails on a roll-over day.
  shortStandings.pop_back();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int day;
    std::vector<std::uint8_t> standings;
  } cases[] = {
      {"many players", Expected(many), 7, Standings()},
      {"many players, a roll-over due", Expected(many), 5, Standings()},
      {"many players, a roll-over due, no tournament file yet", Expected(many), 5, {}},
      {"a mark before the first removal", Expected(markedFirst), 8, Standings()},
      {"a mark before the first removal, a roll-over due", Expected(markedFirst), 5, Standings()},
      {"header alone, a roll-over due", Expected({Header()}), 5, Standings()},
      {"a short tournament file on a roll-over day", Expected(many), 5, shortStandings},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both ways end the same way, with the same error or none.
    auto dayOn = [&](void (*jobs)(MaintenanceRun&)) {
      // Each way starts from the same files: TOURMENT.DAT is removed and rewritten only when the
      // case has standings. The result is the error text, the output, PLAYER.DAT, and TOURMENT.DAT
      // or nothing.
      std::filesystem::remove(root_ / "TOURMENT.DAT");
      WriteFile("PLAYER.DAT", c.bytes);
      if (!c.standings.empty()) WriteFile("TOURMENT.DAT", c.standings);
      auto run = Run(Day(c.day));
      std::string error;
      try {
        jobs(run);
      } catch (const IoError& e) {
        error = e.what();
      }
      const bool tournamentFile = std::filesystem::exists(root_ / "TOURMENT.DAT");
      return std::tuple(error, Output(), ReadFile("PLAYER.DAT"),
                        tournamentFile ? ReadFile("TOURMENT.DAT") : std::vector<std::uint8_t>{});
    };
    const auto whole = dayOn(CheckPlayersOnTheWholeFile);
    const auto asRead = dayOn(CheckPlayersAsTheRunDoes);
    EXPECT_EQ(asRead, whole);
    // Only PLAYER.DAT and, when it exists, TOURMENT.DAT may remain; a third name would be a
    // scratch file left by the streamed path.
    EXPECT_EQ(Names().size(), std::get<3>(asRead).empty() ? 1u : 2u) << "no scratch file left";
  }

  std::vector<PlayerRecord> brokenBase = {Header(), Player("A", 40, 1)};
  auto broken = Expected(brokenBase);
  // A header and 5 more bytes are not whole records, so the streamed path gives way and the whole
  // check reports a short read naming PLAYER.DAT, with the file unchanged.
  broken.resize(kPlayerRecordSize + 5);
  std::filesystem::remove(root_ / "TOURMENT.DAT");
  WriteFile("PLAYER.DAT", broken);
  auto run = Run(Day(7));
  ExpectIoError([&] { CheckPlayersAsTheRunDoes(run); }, kErrorShortRead, "PLAYER.DAT");
  EXPECT_EQ(ReadFile("PLAYER.DAT"), broken);
  EXPECT_EQ(Names(), std::vector<std::string>{"PLAYER.DAT"});
}

}  // namespace
}  // namespace mirelund
