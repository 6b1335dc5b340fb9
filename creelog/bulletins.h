// The two high-score bulletins, made whole in memory from the tournament and record fish
// tables: code page 437 bytes, every line ended by CR LF.
#pragma once

#include <string>

#include "common/record_fish.h"
#include "common/tournament.h"

namespace mirelund {

// The plain (ASCII) bulletin: 176 lines.
std::string PlainBulletin(const TournamentTable& tournament, const RecordFishTable& recordFish);

// The colour (ANSI) bulletin: the same rows with colour sequences, 175 lines.
std::string ColourBulletin(const TournamentTable& tournament, const RecordFishTable& recordFish);

}  // namespace mirelund
