// The player check: stamps the day into the header record, counts every player's days away
// and removes the players who stayed away too long.
#include "nightmaint/daily_jobs.h"
#include "nightmaint/player_file.h"

namespace mirelund {

namespace {

constexpr std::uint16_t kMostDaysAway = 30;
constexpr std::uint16_t kPlayerDayStamp = 0xFFFF;

}  // namespace

void CheckPlayers(MaintenanceRun& run) {
  AgePlayers(run);
  SavePlayers(run);
}

void SavePlayers(MaintenanceRun& run) {
  if (!run.players || !run.playersUnsaved) return;
  ReplacePlayerFile(run.directory, *run.players);
  run.playersUnsaved = false;
}

void SavePlayersOrStage(MaintenanceRun& run) {
  if (!run.playersWithNews) {
    SavePlayers(run);
    return;
  }
  if (!run.players || !run.playersUnsaved) return;
  // Written as the runs of players that stay: the records behind a removed player are
  // never moved up in memory.
  run.stagedPlayers = run.directory.Stage(kPlayerFileName, run.players->Pieces());
  run.playersUnsaved = false;
}

void PutStagedPlayersInPlace(MaintenanceRun& run) {
  if (!run.stagedPlayers) return;
  GameDirectory::StagedReplacement staged = std::move(*run.stagedPlayers);
  run.stagedPlayers.reset();
  run.directory.PutInPlace(std::span(&staged, 1));
}

void AgePlayers(MaintenanceRun& run) {
  namespace field = player_field;
  run.console.WriteLine("Checking players");
  // Every player is aged as its records come in from the file, while they are in the cache:
  // a file may hold 100,000 players. The players away too long are only noted here; they are
  // announced and marked once the whole file is read and known to be whole.
  std::vector<std::size_t> away;    // read above the limit: they go
  std::vector<std::size_t> marked;  // those and the ones marked "#": they go if anybody goes
  std::size_t aged = 1;             // the records aged so far, the header counted
  auto ageArrived = [&](std::span<std::uint8_t> bytes) {
    const std::size_t arrived = bytes.size() / kPlayerRecordSize;
    for (; aged < arrived; ++aged) {
      std::uint8_t* const record = bytes.data() + aged * kPlayerRecordSize;
      const auto daysAway = static_cast<std::uint16_t>(record[field::kDaysAway] | record[field::kDaysAway + 1] << 8);
      // The count is tested before it grows: a player read at 30 stays and leaves with 31.
      if (daysAway > kMostDaysAway) {
        away.push_back(aged);
        marked.push_back(aged);
      } else if (record[field::kName] == 1 && record[field::kName + 1] == '#') {
        marked.push_back(aged);
      }
      const auto older = static_cast<std::uint16_t>(daysAway + 1);
      record[field::kDaysAway] = static_cast<std::uint8_t>(older & 0xFF);
      record[field::kDaysAway + 1] = static_cast<std::uint8_t>(older >> 8);
      record[field::kDayStamp] = static_cast<std::uint8_t>(kPlayerDayStamp & 0xFF);
      record[field::kDayStamp + 1] = static_cast<std::uint8_t>(kPlayerDayStamp >> 8);
    }
  };
  std::optional<PlayerFileBytes> players = ReadPlayerFile(run.directory, ageArrived);
  if (!players) {
    const PlayerRecordBytes header = NewPlayerHeader(run.weather, run.date.day).Encode();
    run.players = PlayerFileBytes(LargeFileBytes(header.begin(), header.end()), std::string(kPlayerFileName));
    run.playersUnsaved = true;
    return;
  }

  players->SetWord(0, field::kWeather, run.weather);
  players->SetWord(0, field::kDayStamp, run.date.day);
  for (const std::size_t player : away) {
    run.console.Write("Deleting ");
    run.console.WriteCp437(players->Name(player).Text());
    run.console.WriteLine();
    players->SetName(player, "#");
  }

  // A run that removed somebody also drops the players other programs marked with "#";
  // a run that removed nobody leaves those marks in place. The header record stays whatever
  // its name: without it the first player would be taken for the header.
  if (!away.empty()) players->RemovePlayers(std::move(marked));
  run.players = std::move(players);
  run.playersUnsaved = true;
}

}  // namespace mirelund
