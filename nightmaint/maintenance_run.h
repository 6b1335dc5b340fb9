// The daily maintenance run: find the lakes, roll the weather, run the daily jobs, then check,
// restock, move and save the fish of every lake.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "nightmaint/run_state.h"

namespace mirelund {

constexpr int kMostLakes = 20;


// The lake map files of the directory, in search order, at most 20.
std::vector<std::string> FindLakes(const GameDirectory& directory);

// The date and forecast line, without its line end.
std::string DateAndForecastLine(const GameDate& date, int weather);

// The whole run; returns the exit code of a planned end (0). File errors throw IoError.
int RunMaintenance(GameDirectory& directory, LineConsole& console, Random& random, const GameDate& date);

}  // namespace mirelund
