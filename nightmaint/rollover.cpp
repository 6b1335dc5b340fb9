// The weekly tournament roll-over: on the first run of a weekend this week's standings become
// last week's winners, and every player's weekly values start again from zero.
#include "common/tournament.h"
#include "nightmaint/daily_jobs.h"

namespace mirelund {

namespace {

constexpr std::uint16_t kRolloverDone = 255;

bool IsWeekend(const GameDate& date) { return date.dayOfWeek == 0 || date.dayOfWeek == 6; }

void MoveStandingsToLastWeek(TournamentTable& table) {
  for (std::size_t place = 1; place <= kTournamentPlaces; ++place) {
    table.LastWeek(place) = table.ThisWeek(place);
    table.ThisWeek(place) = TournamentEntry::Empty();
  }
}

}  // namespace

bool RollOverDue(const GameDate& date, std::uint16_t rolloverFlag) { return IsWeekend(date) && rolloverFlag == 0; }

TournamentTable ReadTournament(const GameDirectory& directory) {
  // Only the block itself is read; bytes beyond it are gone once the file is rewritten.
  const FileRead read = directory.Read(kTournamentFileName, kTournamentFileSize);
  if (read.Missing()) return TournamentTable::AllEmpty();
  return TournamentTable::Decode(read.Record<kTournamentFileSize>());
}

std::optional<TournamentBytes> RollOverTournament(MaintenanceRun& run, PlayerFileUpdate& players) {
  PlayerFileBytes& held = players.Held();
  const std::uint16_t rolloverFlag = held.Word(0, player_field::kRolloverFlag);
  if (!IsWeekend(run.date)) {
    // The first weekday run after a roll-over makes the next weekend's roll-over due.
    if (rolloverFlag != 0) held.SetWord(0, player_field::kRolloverFlag, 0);
    return std::nullopt;
  }
  if (rolloverFlag != 0) return std::nullopt;  // this weekend's roll-over is done

  run.console.WriteLine("Getting winners of this weeks tournament");
  // A tournament file that cannot be read ends the run here, before the roll-over changes
  // anything. (A check that wrote the players as it read them read the standings first.)
  std::optional<TournamentTable> table = players.TakeStandings();
  if (!table) table = ReadTournament(run.directory);
  MoveStandingsToLastWeek(*table);
  // (When the check wrote the players as it read them, the header is all that is held
  // here: the others were cleared as they passed.)
  const std::span<std::uint8_t> bytes = held.MutableBytes();
  for (std::size_t at = 0; at + kPlayerRecordSize <= bytes.size(); at += kPlayerRecordSize) {
    ClearWeekTallies(bytes.data() + at);
  }
  held.SetWord(0, player_field::kRolloverFlag, kRolloverDone);
  return table->Encode();
}

}  // namespace mirelund
