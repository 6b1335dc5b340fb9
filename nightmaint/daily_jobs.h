// The jobs of the run that come before the lakes: the player check, the weekly tournament
// roll-over and the news. The player check makes the day's new player file; the roll-over
// changes it; the commit writes it, with the roll-over's standings or with the news.
#pragma once

#include <optional>

#include "common/tournament.h"
#include "nightmaint/player_file.h"
#include "nightmaint/run_state.h"

namespace mirelund {

// The player check: "Checking players", the day stamped, every player's days away counted,
// the players away too long named and removed. Done as the file is read when it can be,
// else on the whole file.
PlayerFileUpdate CheckPlayers(MaintenanceRun& run);
// The check done as the file is read, the players that stay written to the new file's
// scratch file as they pass (on a roll-over day, with the roll-over's clearing of their
// weekly values). Nothing, having changed nothing, when the file asks for the whole check:
// missing, not readable, not whole records, a player marked "#" kept before somebody was
// removed (the mark would have to go after all), a roll-over due with a tournament file that
// cannot be read, or a new file that cannot be made or written.
std::optional<PlayerFileUpdate> CheckPlayersAsRead(MaintenanceRun& run);
// The check on the file held whole; a missing file becomes the header alone.
PlayerFileUpdate CheckWholePlayerFile(MaintenanceRun& run);

// Whether a run on `date` rolls the tournament over: the first run of a Saturday or Sunday
// after a weekday run, which left the header's roll-over mark `rolloverFlag` at 0.
bool RollOverDue(const GameDate& date, std::uint16_t rolloverFlag);
// The standings as they are now; both weeks empty when there is no tournament file yet.
TournamentTable ReadTournament(const GameDirectory& directory);
// The roll-over's part of the player file's header and weekly values; on a roll-over day,
// the new standings.
std::optional<TournamentBytes> RollOverTournament(MaintenanceRun& run, PlayerFileUpdate& players);

// "Updateing Fishing Herald": the day's news file, written aside for its commit.
StagedReplacement UpdateNews(MaintenanceRun& run);

// The jobs after the player check that made `players`: the roll-over, then the commit. On a
// roll-over day the player file goes to disk with the new standings as one change, and the
// news that `news` writes aside goes in on its own after them; on other days the player file
// goes in with the news. A tournament file that cannot be read on a roll-over day ends the
// run with the player check's work written.
void FinishDailyJobs(MaintenanceRun& run, PlayerFileUpdate players, const StageFile& news);

}  // namespace mirelund
