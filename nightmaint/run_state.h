// The state one maintenance run shares with its jobs: the game directory, the console, the
// run's random generator, the date and the day's weather.
#pragma once

#include <cstdint>

#include "common/game_directory.h"
#include "common/game_date.h"
#include "common/line_console.h"
#include "common/random.h"

namespace mirelund {

struct MaintenanceRun {
  GameDirectory& directory;
  LineConsole& console;
  Random& random;
  GameDate date;
  std::uint8_t weather = 1;  // 1 Sunny, 2 Partly Cloudy, 3 Cloudy
};

}  // namespace mirelund
