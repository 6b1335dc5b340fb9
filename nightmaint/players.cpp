// The player check: stamps the day into the header record, counts every player's days away
// and removes the players who stayed away too long.
#include <algorithm>

#include "nightmaint/daily_jobs.h"
#include "nightmaint/player_file.h"

namespace mirelund {

namespace {

constexpr std::uint16_t kMostDaysAway = 30;
constexpr std::uint16_t kPlayerDayStamp = 0xFFFF;

}  // namespace

void CheckPlayers(MaintenanceRun& run) {
  run.console.WriteLine("Checking players");
  std::optional<std::vector<PlayerRecord>> records = ReadPlayerFile(run.directory);
  if (!records) {
    ReplacePlayerFile(run.directory, {NewPlayerHeader(run.weather, run.date.day)});
    return;
  }

  PlayerRecord& header = records->front();
  header.Weather = run.weather;
  header.DayStamp = run.date.day;

  bool removedAny = false;
  for (auto player = records->begin() + 1; player != records->end(); ++player) {
    // The count is tested before it grows: a player read at 30 stays and leaves with 31.
    if (player->DaysAway > kMostDaysAway) {
      run.console.Write("Deleting ");
      run.console.WriteCp437(player->Name.Text());
      run.console.WriteLine();
      player->Name.SetText("#");
      removedAny = true;
    }
    ++player->DaysAway;
    player->DayStamp = kPlayerDayStamp;
  }

  // A run that removed somebody also drops the players other programs marked with "#";
  // a run that removed nobody leaves those marks in place. The header record stays whatever
  // its name: without it the first player would be taken for the header.
  if (removedAny) {
    const auto removed = std::remove_if(records->begin() + 1, records->end(),
                                        [](const PlayerRecord& record) { return record.IsMarkedForRemoval(); });
    records->erase(removed, records->end());
  }
  ReplacePlayerFile(run.directory, *records);
}

}  // namespace mirelund
