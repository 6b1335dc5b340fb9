// The weekly tournament roll-over: on the first run of a weekend this week's standings become
// last week's winners, and every player's weekly values start again from zero.
#include <cerrno>
#include <utility>

#include "common/tournament.h"
#include "common/update_journal.h"
#include "nightmaint/daily_jobs.h"
#include "nightmaint/player_file.h"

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

void RollOverTournament(MaintenanceRun& run) {
  // The player check has just read the file and kept its bytes; they are not read again.
  std::optional<PlayerFileBytes>& players = run.players;
  if (!players) players = ReadPlayerFile(run.directory);
  if (!players) {
    // The player check has just made the file; it can only be gone if someone removed it.
    throw IoError(ENOENT, std::string(kPlayerFileName), "the player file vanished during the run");
  }
  const std::uint16_t rolloverFlag = players->Word(0, player_field::kRolloverFlag);

  if (!IsWeekend(run.date)) {
    // The first weekday run after a roll-over makes the next weekend's roll-over due.
    if (rolloverFlag != 0) {
      players->SetWord(0, player_field::kRolloverFlag, 0);
      run.playersUnsaved = true;
    }
    SavePlayersOrStage(run);
    return;
  }
  if (rolloverFlag != 0) {  // this weekend's roll-over is done
    SavePlayersOrStage(run);
    return;
  }

  // On a roll-over day the player check's work goes to disk with the roll-over's, in its one
  // change below: the player file is written once, and a run cut short leaves the day's
  // files as they were or all done.
  run.console.WriteLine("Getting winners of this weeks tournament");
  // A tournament file that cannot be read ends the run before the roll-over changes anything,
  // the player check's work saved. (A run that streamed the player file read it first.)
  TournamentTable table = [&run] {
    if (run.standings) return *std::exchange(run.standings, std::nullopt);
    try {
      return ReadTournament(run.directory);
    } catch (...) {
      SavePlayers(run);
      throw;
    }
  }();
  MoveStandingsToLastWeek(table);
  // (A streamed file holds the header alone here; its other records were cleared as they
  // were read.)
  const std::span<std::uint8_t> bytes = players->MutableBytes();
  for (std::size_t at = 0; at + kPlayerRecordSize <= bytes.size(); at += kPlayerRecordSize) {
    ClearWeekTallies(bytes.data() + at);
  }
  players->SetWord(0, player_field::kRolloverFlag, kRolloverDone);

  // Both files are written whole before either takes its place; then the standings go in,
  // and right after them the players with the done mark, so that the mark never stands
  // without the roll-over it records. The journal of the change makes it all or nothing: a
  // run killed between the two renames is finished by the next program that works here, so
  // the standings never stay rolled without the mark (which would roll them again).
  const TournamentBytes tournament = table.Encode();
  if (run.streamedPlayers) {
    StagedReplacement stagedPlayers = FinishStreamedPlayers(run);
    StagedReplacement staged[] = {Stage(run.directory, kTournamentFileName, tournament),
                                  std::move(stagedPlayers)};
    PutInPlaceTogether(run.directory, staged);
  } else {
    const Replacement replacements[] = {{kTournamentFileName, tournament},
                                        {kPlayerFileName, players->Bytes()}};
    ReplaceTogether(run.directory, replacements);
  }
  run.playersUnsaved = false;
}

}  // namespace mirelund
