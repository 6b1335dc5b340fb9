// The player check: stamps the day into the header record, counts every player's days away
// and removes the players who stayed away too long.
#include <algorithm>
#include <array>

#include "common/bytes.h"
#include "nightmaint/daily_jobs.h"
#include "nightmaint/player_file.h"

namespace mirelund {

namespace {

constexpr std::uint16_t kMostDaysAway = 30;
constexpr std::uint16_t kPlayerDayStamp = 0xFFFF;

// Ages one record in place; true when the player was read above the limit and goes. The
// count is tested before it grows: a player read at 30 stays and leaves with 31.
bool AgeRecord(std::uint8_t* record) {
  const std::span<std::uint8_t, kPlayerRecordSize> bytes(record, kPlayerRecordSize);
  const std::uint16_t daysAway = ReadWord(bytes, player_field::kDaysAway);
  WriteWord(bytes, player_field::kDaysAway, static_cast<std::uint16_t>(daysAway + 1));
  WriteWord(bytes, player_field::kDayStamp, kPlayerDayStamp);
  return daysAway > kMostDaysAway;
}

// A quarter megabyte of whole records.
constexpr std::size_t kStretch = kPlayerRecordSize * 3361;

// The player check done as the file is read: each stretch of records is aged and its players
// that stay are written straight to the new file's scratch file, so that a file of 100,000
// players never stands in memory whole. On a roll-over day the standings are read first and
// every record's weekly values cleared as it passes, the roll-over's own part of the file.
// False, having changed nothing, when the file asks for the check on the whole of it:
// missing, not readable, not whole records, a player marked "#" kept before somebody was
// removed (the mark would have to go after all), a roll-over due with a tournament file that
// cannot be read, or a new file that cannot be made or written (the whole check then reports
// that at the point it always has).
bool AgePlayersAsRead(MaintenanceRun& run) {
  PlayerRecordBytes header{};
  std::optional<ScratchWriter> writer;
  std::vector<PascalText<35>> away;  // the players that go, in order
  bool keptMarked = false;           // a player marked "#" was written before anybody went
  bool wholeCheck = false;
  std::size_t records = 0;
  std::vector<std::span<const std::uint8_t>> pieces;
  std::optional<TournamentTable> standings;  // read when the roll-over is due
  auto arrived = [&](std::span<std::uint8_t> bytes) {
    if (bytes.size() % kPlayerRecordSize != 0) {
      wholeCheck = true;
      return false;
    }
    std::size_t at = 0;
    if (records == 0) {
      std::copy_n(bytes.begin(), kPlayerRecordSize, header.begin());
      if (RollOverDue(run.date, ReadWord(header, player_field::kRolloverFlag))) {
        try {
          standings = ReadTournament(run.directory);
        } catch (const IoError&) {
          wholeCheck = true;
          return false;
        }
      }
      writer.emplace(StartScratch(run.directory, kPlayerFileName));
      writer->Append(std::array{std::span<const std::uint8_t>(header)});  // written again when staged
      at = kPlayerRecordSize;
      records = 1;
    }
    pieces.clear();
    std::size_t runStart = at;
    for (; at < bytes.size(); at += kPlayerRecordSize, ++records) {
      std::uint8_t* const record = bytes.data() + at;
      if (standings) ClearWeekTallies(record);
      const bool marked = IsRemovalMark(record);
      if (AgeRecord(record)) {
        if (keptMarked) {
          wholeCheck = true;
          return false;
        }
        away.push_back(PascalText<35>::Decode(std::span<const std::uint8_t>(record, PascalText<35>::kFieldSize)));
      } else if (!marked || away.empty()) {
        keptMarked = keptMarked || marked;
        continue;  // stays
      }
      if (at > runStart) pieces.push_back(std::span<const std::uint8_t>(bytes.data() + runStart, at - runStart));
      runStart = at + kPlayerRecordSize;
    }
    if (bytes.size() > runStart) pieces.push_back(std::span<const std::uint8_t>(bytes.data() + runStart, bytes.size() - runStart));
    if (!pieces.empty()) writer->Append(pieces);
    return true;
  };
  try {
    const GameDirectory::StretchRead read = run.directory.ReadInStretches(kPlayerFileName, kStretch, arrived, kLargestPlayerFile);
    if (!read.opened || wholeCheck || records == 0) return false;
  } catch (const IoError&) {
    return false;  // the whole check meets the same trouble and reports it where it always has
  }

  PlayerFileBytes players(LargeFileBytes(header.begin(), header.end()), std::string(kPlayerFileName));
  players.SetWord(0, player_field::kWeather, run.weather);
  players.SetWord(0, player_field::kDayStamp, run.date.day);
  for (const PascalText<35>& name : away) {
    run.console.Write("Deleting ");
    run.console.WriteCp437(name.Text());
    run.console.WriteLine();
  }
  run.players = std::move(players);
  run.streamedPlayers.reset();
  run.streamedPlayers.emplace(std::move(*writer));
  run.playersUnsaved = true;
  run.standings = std::move(standings);
  return true;
}

}  // namespace

void CheckPlayers(MaintenanceRun& run) {
  AgePlayers(run);
  SavePlayers(run);
}

void SavePlayers(MaintenanceRun& run) {
  if (!run.players || !run.playersUnsaved) return;
  if (run.streamedPlayers) {
    StagedReplacement staged = FinishStreamedPlayers(run);
    PutInPlace(run.directory, std::span(&staged, 1));
  } else {
    ReplacePlayerFile(run.directory, *run.players);
  }
  run.playersUnsaved = false;
}

StagedReplacement FinishStreamedPlayers(MaintenanceRun& run) {
  // The players are in the scratch file already; the header goes over its first record.
  run.streamedPlayers->WriteAt(0, run.players->Bytes());
  ScratchWriter writer = std::move(*run.streamedPlayers);
  run.streamedPlayers.reset();
  return writer.Finish();
}

void SavePlayersOrStage(MaintenanceRun& run) {
  if (!run.playersWithNews) {
    SavePlayers(run);
    return;
  }
  if (!run.players || !run.playersUnsaved) return;
  if (run.streamedPlayers) {
    run.stagedPlayers = FinishStreamedPlayers(run);
    run.playersUnsaved = false;
    return;
  }
  // Written as the runs of players that stay: the records behind a removed player are
  // never moved up in memory.
  run.stagedPlayers = Stage(run.directory, kPlayerFileName, run.players->Pieces());
  run.playersUnsaved = false;
}

void PutStagedPlayersInPlace(MaintenanceRun& run) {
  if (!run.stagedPlayers) return;
  StagedReplacement staged = std::move(*run.stagedPlayers);
  run.stagedPlayers.reset();
  PutInPlace(run.directory, std::span(&staged, 1));
}

void AgePlayers(MaintenanceRun& run) {
  namespace field = player_field;
  run.console.WriteLine("Checking players");
  // Only a run that hands the file to the news job writes it as it reads it.
  if (run.playersWithNews && AgePlayersAsRead(run)) return;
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
      const bool wasMarked = IsRemovalMark(record);
      if (AgeRecord(record)) {
        away.push_back(aged);
        marked.push_back(aged);
      } else if (wasMarked) {
        marked.push_back(aged);
      }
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
