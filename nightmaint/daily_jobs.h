// The jobs of the run that come before the lakes: players, the weekly tournament, the news.
#pragma once

#include "nightmaint/run_state.h"

namespace mirelund {

void CheckPlayers(MaintenanceRun& run);
void RollOverTournament(MaintenanceRun& run);
void UpdateNews(MaintenanceRun& run);

}  // namespace mirelund
