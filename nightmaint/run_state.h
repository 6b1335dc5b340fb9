// The state one maintenance run shares with its jobs: the game directory, the console, the
// run's random generator, the date and the day's weather.
#pragma once

#include <cstdint>
#include <optional>

#include "common/file_replacement.h"
#include "common/game_date.h"
#include "common/line_console.h"
#include "common/player.h"
#include "common/random.h"
#include "common/tournament.h"

namespace mirelund {

struct MaintenanceRun {
  GameDirectory& directory;
  LineConsole& console;
  Random& random;
  GameDate date;
  std::uint8_t weather = 1;  // 1 Sunny, 2 Partly Cloudy, 3 Cloudy
  // PLAYER.DAT as the run's jobs left it, read once; `playersUnsaved` while the file on disk
  // does not hold it yet.
  std::optional<PlayerFileBytes> players;
  bool playersUnsaved = false;
  // The whole run sets this: on a day without a roll-over the player file is written to its
  // scratch file and flushed (stagedPlayers), and the news job puts it in place together
  // with the news file, so that both take one sync of the directory.
  bool playersWithNews = false;
  std::optional<StagedReplacement> stagedPlayers{};
  // On such a day the player check may write the new file as it reads the old one: `players`
  // then holds the header alone, written over the scratch file's first record when the file
  // is staged.
  std::optional<ScratchWriter> streamedPlayers{};
  // On a roll-over day the same run does the roll-over's part of every player record as it
  // reads them, having read the standings first: they wait here for the roll-over job.
  std::optional<TournamentTable> standings{};
};

}  // namespace mirelund
