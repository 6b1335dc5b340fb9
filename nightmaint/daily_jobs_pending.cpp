// Placeholders until the player, tournament and news jobs are built: they do nothing.
#include "nightmaint/daily_jobs.h"

namespace mirelund {

void CheckPlayers(MaintenanceRun&) {}
void RollOverTournament(MaintenanceRun&) {}
void UpdateNews(MaintenanceRun&) {}

}  // namespace mirelund
