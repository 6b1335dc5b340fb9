// One lake's turn in the maintenance run: load its map, check and restock its fish, move
// them, and save the fish file.
#pragma once

#include <string>

#include "common/fish.h"
#include "common/lake_files.h"
#include "common/lake_map.h"
#include "nightmaint/run_state.h"

namespace mirelund {

// Runs the lake's whole turn and writes its table line. `population` is the run's one table.
// False when the lake map could not be opened: the run ends there, as it always has.
bool MaintainLake(MaintenanceRun& run, const std::string& lakeMapFileName, FishPopulation& population);

// Writes the population to the lake's fish file, whole, through a scratch file.
void SaveFishFile(MaintenanceRun& run, const std::string& fishFileName, const FishPopulation& population);

}  // namespace mirelund
