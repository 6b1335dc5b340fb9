// The cover rating the editor computes for every inner water cell when it saves a lake:
// 10 on a flat of one depth, lower where the depth changes nearby, land counting as 8.
#pragma once

#include "common/lake_map.h"

namespace mirelund {

// Rates every inner cell (rows 2..29, columns 2..39) and turns inner cells whose depth code
// is land into whole land cells. The outer ring is read but never changed.
void ComputeCoverRatings(LakeMapRecord& lake);

}  // namespace mirelund
