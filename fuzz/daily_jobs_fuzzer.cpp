// The daily jobs of the maintenance (players, tournament roll-over, news) on fuzzed files in a
// scratch game directory, on a Saturday, so the roll-over runs whenever the player file says it
// is due. Input: a settings byte (the day's weather; bit 3: the files spelled in lower case;
// bit 4: the player check as the run does it rather than on the whole file),
// then PLAYER.DAT, TOURMENT.DAT and FISHNEWS.DAT (see SplitIntoFiles).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/game_directory.h"
#include "common/line_console.h"
#include "common/player.h"
#include "common/random.h"
#include "common/tournament.h"
#include "fuzz/fuzz_support.h"
#include "nightmaint/daily_jobs.h"
#include "nightmaint/news.h"

namespace mirelund::fuzz {
namespace {

constexpr GameDate kSaturday{2026, 12, 5, 6};

bool IsWholePlayerFile(const FileBytes& file) { return file->size() != 0 && file->size() % kPlayerRecordSize == 0; }

// The roll-over is due when there is no player file yet or its header's flag is 0.
bool RollOverDue(const FileBytes& players) {
  return !players || (players->at(player_field::kRolloverFlag) == 0 && players->at(player_field::kRolloverFlag + 1) == 0);
}

// The player file the daily jobs leave, worked out record by record: the header stamped with
// the run, every player a day further away and stamped, the players away more than 30 days
// removed (and, when any was, those other programs marked with "#"), and on a roll-over every
// weekly value cleared and the header marked.
std::vector<PlayerRecord> ExpectedPlayers(const FileBytes& before, std::uint8_t weather, int& removed) {
  removed = 0;
  std::vector<PlayerRecord> players;
  if (before) {
    players = DecodePlayerFile(*before, "PLAYER.DAT");
    players[0].Weather = weather;
    players[0].DayStamp = kSaturday.day;
  } else {
    players.push_back(NewPlayerHeader(weather, kSaturday.day));
  }
  for (std::size_t player = 1; player < players.size(); ++player) {
    PlayerRecord& record = players[player];
    if (record.DaysAway > 30) {
      record.Name.SetText("#");
      ++removed;
    }
    ++record.DaysAway;
    record.DayStamp = 0xFFFF;
  }
  if (removed > 0) {
    std::erase_if(players, [&](const PlayerRecord& record) { return &record != &players[0] && record.IsMarkedForRemoval(); });
  }
  if (RollOverDue(before)) {
    for (PlayerRecord& record : players) record.WeekTally1 = record.WeekTally2 = 0;
    players[0].RolloverFlag = 255;
  }
  return players;
}

void CheckPlayerFile(const GameDirectory& directory, const FileBytes& before, std::uint8_t weather,
                     const std::string& output) {
  int removed = 0;
  const std::vector<PlayerRecord> expected = ExpectedPlayers(before, weather, removed);
  Expect(directory.ReadAll("PLAYER.DAT") == EncodePlayerFile(expected), "the player file is aged, trimmed and rolled");
  // Names from the file never break a line, so a removal is a line that begins so.
  int deletions = 0;
  for (std::size_t at = output.find("\nDeleting "); at != std::string::npos; at = output.find("\nDeleting ", at + 1)) ++deletions;
  Expect(deletions == removed, "every removed player is named");
}

// On a roll-over this week's standings become last week's winners in a file of one block;
// otherwise the file stays as it was.
void CheckTournament(const GameDirectory& directory, const FileBytes& playersBefore, const FileBytes& before) {
  const auto name = directory.FindExisting("TOURMENT.DAT");
  if (!RollOverDue(playersBefore)) {
    Expect(name.has_value() == before.has_value() && (!before || directory.ReadAll(*name) == *before),
           "the tournament file is left alone until a roll-over is due");
    return;
  }
  const std::vector<std::uint8_t> bytes = directory.ReadAll("TOURMENT.DAT");
  Expect(bytes.size() == kTournamentFileSize, "a rolled tournament file is one whole block");
  const TournamentTable table = TournamentTable::Decode(GameDirectory::ToRecord<kTournamentFileSize>(bytes, "TOURMENT.DAT"));
  const TournamentTable old = before ? TournamentTable::Decode(GameDirectory::ToRecord<kTournamentFileSize>(*before, "TOURMENT.DAT"))
                                     : TournamentTable::AllEmpty();
  for (std::size_t place = 1; place <= kTournamentPlaces; ++place) {
    Expect(table.LastWeek(place) == old.ThisWeek(place), "this week's standings become last week's winners");
    Expect(table.ThisWeek(place) == TournamentEntry::Empty(), "the new week starts empty");
  }
}

// The news with its oldest box dropped once three or more stand in it (a new paper when there
// was none), and the day's box appended.
void CheckNews(const GameDirectory& directory, const FileBytes& before, std::uint8_t weather) {
  std::vector<std::uint8_t> news;
  if (before) {
    news = CountIssues(*before) > 2 ? DropOldestIssue(*before) : *before;
  } else {
    const std::string title = "New Mirelund Herald\r\n";
    news.assign(title.begin(), title.end());
  }
  const std::vector<std::uint8_t> bytes = directory.ReadAll("FISHNEWS.DAT");
  Expect(bytes == AppendIssue(news, kSaturday, weather), "the news is trimmed and the day's box appended");
  std::string box;
  for (const std::string& line : IssueBoxLines(kSaturday, weather)) box += line + "\r\n";
  box += "\r\n";
  Expect(EndsWith(bytes, box), "the day's box ends the news");
}

}  // namespace
}  // namespace mirelund::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirelund;
  using namespace mirelund::fuzz;
  const SplitInput input = SplitIntoFiles({data, size}, 3);
  const FileBytes& players = input.files[0];
  const FileBytes& tournament = input.files[1];
  const FileBytes& news = input.files[2];
  const bool lowerCase = (input.settings & 8) != 0;
  const auto& root = ScratchDirectory::Fresh();
  if (players) WriteFile(root / (lowerCase ? "player.dat" : "PLAYER.DAT"), *players);
  if (tournament) WriteFile(root / (lowerCase ? "tourment.dat" : "TOURMENT.DAT"), *tournament);
  if (news) WriteFile(root / (lowerCase ? "fishnews.dat" : "FISHNEWS.DAT"), *news);

  GameDirectory directory(root);
  std::ostringstream output;
  LineConsole console(output, false);
  Random random(input.settings);
  const auto weather = static_cast<std::uint8_t>(1 + input.settings % 3);
  MaintenanceRun run{directory, console, random, kSaturday, weather};
  // As the whole run does the jobs (the player file checked as it is read when it can be),
  // or with the player check done on the whole file.
  const bool asTheRunDoes = (input.settings & 16) != 0;
  try {
    // The whole-file check is the second half of the run's check, which has shown its line.
    if (!asTheRunDoes) console.WriteLine("Checking players");
    PlayerFileUpdate checked = asTheRunDoes ? CheckPlayers(run) : CheckWholePlayerFile(run);
    FinishDailyJobs(run, std::move(checked), [&run] { return UpdateNews(run); });
  } catch (const IoError& error) {
    // The standard error report ends the run: a broken player file, or a short tournament
    // file on the day of a roll-over.
    const bool brokenPlayers = players && !IsWholePlayerFile(players);
    const bool shortTournament = tournament && tournament->size() < kTournamentFileSize &&
                                 (!players || IsWholePlayerFile(players)) && RollOverDue(players);
    Expect(error.Code() == kErrorShortRead && (brokenPlayers || shortTournament),
           "the daily jobs fail only on a broken player file or a short tournament file");
    return 0;
  }
  Expect(!HoldsControlBytes(output.str()), "the console shows no control bytes");
  CheckPlayerFile(directory, players, weather, output.str());
  CheckTournament(directory, players, tournament);
  CheckNews(directory, news, weather);
  return 0;
}
