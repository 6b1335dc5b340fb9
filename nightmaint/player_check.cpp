// The player check: stamps the day into the header record, counts every player's days away
// and removes the players who stayed away too long. One rule decides every record; the file
// is fed to it as it is read, the players that stay written straight to the new file, or,
// when that cannot be done, whole.
#include <algorithm>
#include <array>
#include <vector>

#include "common/bytes.h"
#include "nightmaint/daily_jobs.h"

namespace mirelund {

namespace {

constexpr std::uint16_t kMostDaysAway = 30;
constexpr std::uint16_t kPlayerDayStamp = 0xFFFF;

// What becomes of a player record.
enum class Verdict {
  Stays,
  AwayTooLong,  // goes
  Marked,       // named "#" by another program: goes if anybody goes in the same run
};

// The check of the records in file order, the header left out.
class PlayerCheck {
 public:
  // Ages the record in place and judges it. The count is tested before it grows: a player
  // read at 30 stays and leaves with 31.
  Verdict Check(std::uint8_t* record) {
    const std::span<std::uint8_t, kPlayerRecordSize> bytes(record, kPlayerRecordSize);
    const bool marked = IsRemovalMark(record);
    const std::uint16_t daysAway = ReadWord(bytes, player_field::kDaysAway);
    WriteWord(bytes, player_field::kDaysAway, static_cast<std::uint16_t>(daysAway + 1));
    WriteWord(bytes, player_field::kDayStamp, kPlayerDayStamp);
    if (daysAway > kMostDaysAway) {
      away_.push_back(PascalText<35>::Decode(std::span<const std::uint8_t>(record, PascalText<35>::kFieldSize)));
      return Verdict::AwayTooLong;
    }
    return marked ? Verdict::Marked : Verdict::Stays;
  }
  // A run that removed somebody also drops the players other programs marked with "#"; a
  // run that removed nobody leaves those marks in place.
  bool AnybodyGoes() const { return !away_.empty(); }

  // The day stamped into the header, and the players that go named, once the whole file is
  // read and known to be whole.
  void Finish(MaintenanceRun& run, PlayerFileBytes& players) const {
    players.SetWord(0, player_field::kWeather, run.weather);
    players.SetWord(0, player_field::kDayStamp, run.date.day);
    for (const PascalText<35>& name : away_) {
      run.console.Write("Deleting ");
      run.console.WriteCp437(name.Text());
      run.console.WriteLine();
    }
  }

 private:
  std::vector<PascalText<35>> away_;  // the names of the players that go, in order
};

// A quarter megabyte of whole records.
constexpr std::size_t kStretch = kPlayerRecordSize * 3361;

}  // namespace

std::optional<PlayerFileUpdate> CheckPlayersAsRead(MaintenanceRun& run) {
  PlayerRecordBytes header{};
  std::optional<ScratchWriter> writer;
  PlayerCheck check;
  bool keptMarked = false;  // a player marked "#" was written before anybody went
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
      const Verdict verdict = check.Check(record);
      if (verdict == Verdict::AwayTooLong && keptMarked) {
        wholeCheck = true;  // the mark kept before would have to go after all
        return false;
      }
      if (verdict == Verdict::Stays || (verdict == Verdict::Marked && !check.AnybodyGoes())) {
        keptMarked = keptMarked || verdict == Verdict::Marked;
        continue;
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
    if (!read.opened || wholeCheck || records == 0) return std::nullopt;
  } catch (const IoError&) {
    return std::nullopt;  // the whole check meets the same trouble and reports it where it always has
  }

  PlayerFileBytes players(LargeFileBytes(header.begin(), header.end()), std::string(kPlayerFileName));
  check.Finish(run, players);
  return PlayerFileUpdate(std::move(players), std::move(*writer), std::move(standings));
}

PlayerFileUpdate CheckWholePlayerFile(MaintenanceRun& run) {
  // Every player is checked as its records come in from the file, while they are in the
  // cache: a file may hold 100,000 players. The players that go are only noted here; they
  // are announced and dropped once the whole file is read and known to be whole.
  PlayerCheck check;
  std::vector<std::size_t> going;  // the players away too long and the ones marked "#"
  std::size_t checked = 1;         // the records checked so far, the header counted
  auto arrived = [&](std::span<std::uint8_t> bytes) {
    for (const std::size_t whole = bytes.size() / kPlayerRecordSize; checked < whole; ++checked) {
      if (check.Check(bytes.data() + checked * kPlayerRecordSize) != Verdict::Stays) going.push_back(checked);
    }
  };
  std::optional<PlayerFileBytes> players = ReadPlayerFile(run.directory, arrived);
  if (!players) {
    const PlayerRecordBytes header = NewPlayerHeader(run.weather, run.date.day).Encode();
    return PlayerFileUpdate(PlayerFileBytes(LargeFileBytes(header.begin(), header.end()), std::string(kPlayerFileName)));
  }
  check.Finish(run, *players);
  // The header record stays whatever its name: without it the first player would be taken
  // for the header.
  if (check.AnybodyGoes()) players->RemovePlayers(std::move(going));
  return PlayerFileUpdate(std::move(*players));
}

PlayerFileUpdate CheckPlayers(MaintenanceRun& run) {
  run.console.WriteLine("Checking players");
  if (std::optional<PlayerFileUpdate> update = CheckPlayersAsRead(run)) return std::move(*update);
  return CheckWholePlayerFile(run);
}

}  // namespace mirelund
