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

// What killed runs left: an update of several files finished (or dropped, with a warning,
// when it cannot be finished safely) and scratch files older than an hour removed, a line
// for each. The maintenance does this first, holding the writer lock.
void TidyAfterInterruptedRuns(const GameDirectory& directory, LineConsole& console,
                              std::chrono::system_clock::time_point now);

// The whole run; returns the exit code of a planned end (0). File errors throw IoError.
int RunMaintenance(GameDirectory& directory, LineConsole& console, Random& random, const GameDate& date);

}  // namespace mirelund
