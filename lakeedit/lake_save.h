// What a save does to the lake before it is written, so that every saved file keeps the
// promises the maintenance and the game rely on.
#pragma once

#include "common/lake_map.h"

namespace mirelund {

// The first inner cell, in row order from row 2 column 2, that is not land; the boat start
// stays where it was when there is none.
void RepairBoatStart(LakeMapRecord& lake);

// Rates every inner water cell and makes inner cells of land depth whole land, brings the
// lake type into 1..11 and moves a boat start that lies on land (or off the map) onto water.
void PrepareLakeForSave(LakeMapRecord& lake);

}  // namespace mirelund
