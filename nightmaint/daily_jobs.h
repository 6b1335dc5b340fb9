// The jobs of the run that come before the lakes: players, the weekly tournament, the news.
#pragma once

#include "nightmaint/run_state.h"

namespace mirelund {

// The player check: the day stamped, every player's days away counted, the players away too
// long removed, and PLAYER.DAT written.
void CheckPlayers(MaintenanceRun& run);
// The same without the write: the changed file waits in the run, and the roll-over job, which
// comes next, writes it together with its own changes (as one file on a roll-over day). A run
// that streams the file (playersWithNews) clears the weekly values of a roll-over day as it
// reads the records: the roll-over job must follow.
void AgePlayers(MaintenanceRun& run);
// Writes PLAYER.DAT if a job changed it and did not write it yet.
void SavePlayers(MaintenanceRun& run);
// The same when the run does not hand the player file to the news job (playersWithNews);
// otherwise the changed file is staged for it.
void SavePlayersOrStage(MaintenanceRun& run);
// The player file written as it was read, its header (which the jobs changed since) written
// over the first record, flushed and staged.
StagedReplacement FinishStreamedPlayers(MaintenanceRun& run);
// Puts a staged player file in place on its own.
void PutStagedPlayersInPlace(MaintenanceRun& run);
void RollOverTournament(MaintenanceRun& run);
// Whether a run on `date` rolls the tournament over: the first run of a Saturday or Sunday
// after a weekday run, which left the header's roll-over mark `rolloverFlag` at 0.
bool RollOverDue(const GameDate& date, std::uint16_t rolloverFlag);
// The standings as they are now; both weeks empty when there is no tournament file yet.
TournamentTable ReadTournament(const GameDirectory& directory);
void UpdateNews(MaintenanceRun& run);

}  // namespace mirelund
