#include "nightmaint/daily_jobs.h"

#include "common/tournament.h"

namespace mirelund {

void FinishDailyJobs(MaintenanceRun& run, PlayerFileUpdate players, const StageFile& news) {
  std::optional<TournamentBytes> standings;
  try {
    standings = RollOverTournament(run, players);
  } catch (...) {
    CommitPlayerFile(run.directory, std::move(players));
    throw;
  }
  if (!standings) {
    CommitPlayerFile(run.directory, std::move(players), news);
    return;
  }
  // Both files are written whole before either takes its place; then the standings go in,
  // and right after them the players with the done mark. The journal of the change makes it
  // all or nothing: a run killed between the two renames is finished by the next program
  // that works here, so the standings never stay rolled without the mark (which would roll
  // them again).
  CommitPlayerFile(
      run.directory, std::move(players), [&] { return Stage(run.directory, kTournamentFileName, *standings); },
      Joined::AsOneChange);
  if (!news) return;
  StagedReplacement newsFile = news();
  PutInPlace(run.directory, std::span(&newsFile, 1));
}

}  // namespace mirelund
