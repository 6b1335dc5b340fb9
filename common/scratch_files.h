// The scratch files a killed program leaves in the game directory: hidden, named after the
// file they were to replace (".PLAYER.DAT.p0Lk2W"), and never used again. The maintenance
// removes those older than an hour; a younger one may still be being written.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "common/data_files.h"

namespace mirelund {

constexpr std::chrono::hours kStaleScratchAge{1};

// True for the name of a scratch file of a file our programs replace in the game directory:
// "." + its name (any case) + "." + the six letters and digits of mkstemp.
bool IsDataFileScratchName(std::string_view name);

// Removes the regular files of the directory whose names are scratch names and that were
// last changed more than kStaleScratchAge before `now`; their names, in sorted order.
std::vector<std::string> RemoveStaleScratchFiles(const GameDirectory& directory,
                                                 std::chrono::system_clock::time_point now);

}  // namespace mirelund
