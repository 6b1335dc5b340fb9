// The player file in the maintenance run: read once, changed by the player check and the
// roll-over, and written by one commit together with the day's other new file.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "common/file_replacement.h"
#include "common/game_directory.h"
#include "common/player.h"
#include "common/tournament.h"

namespace mirelund {

// The whole of PLAYER.DAT, the header first. Nothing when the file does not exist; a file
// that exists but cannot be read, is empty or ends in a partial record is an IoError.
// `arrived`, when given, sees the bytes read so far as they come in (GameDirectory::ReadLarge).
std::optional<PlayerFileBytes> ReadPlayerFile(const GameDirectory& directory,
                                              const std::function<void(std::span<std::uint8_t>)>& arrived = {});

// The new PLAYER.DAT as the day's jobs decide it, until CommitPlayerFile puts it in place:
// the player check makes it, the roll-over changes its header and weekly values. It holds the
// whole file, or, when the check wrote the players that stay to the new file's scratch file
// as it read the old one, the header alone.
class PlayerFileUpdate {
 public:
  explicit PlayerFileUpdate(PlayerFileBytes players) : held_(std::move(players)) {}
  // The players are in `scratch` already, behind a first record that `header` is written
  // over when the file is staged. A check that read `standings` first, ahead of the
  // roll-over, cleared every player's weekly values as they passed.
  PlayerFileUpdate(PlayerFileBytes header, ScratchWriter scratch, std::optional<TournamentTable> standings)
      : held_(std::move(header)), scratch_(std::move(scratch)), standings_(std::move(standings)) {}

  // The records held: the whole file, or the header alone.
  PlayerFileBytes& Held() { return held_; }
  // The standings the check read ahead of the roll-over, once.
  std::optional<TournamentTable> TakeStandings() { return std::exchange(standings_, std::nullopt); }
  // The new file written to its scratch file and flushed; every error a replacement reports
  // before its rename is reported here.
  StagedReplacement Stage(const GameDirectory& directory) &&;

 private:
  PlayerFileBytes held_;
  std::optional<ScratchWriter> scratch_;
  std::optional<TournamentTable> standings_;
};

// The day's other new file, written to its scratch file and flushed (GameDirectory::Stage).
using StageFile = std::function<StagedReplacement()>;

// How the day's other new file goes to disk with the player file.
enum class Joined {
  // Put in place first, and the player file right after it, as one change under the journal:
  // the roll-over's standings, which the roll-over's mark in the header must never stand
  // without. When the other file cannot be written, neither changes.
  AsOneChange,
  // Put in place after the player file, one sync of the directory serving both: the news.
  // The player check's work stands whatever becomes of the other file: when it cannot be
  // made or written, the player file goes in alone.
  AfterIt,
};

// The one writer of PLAYER.DAT in a run. The new player file is written aside and flushed
// first; then `other`, when given, makes and writes aside the day's other new file (it may
// read files and write lines: that comes after the player file's scratch file); then both
// take their places, as `joined` says.
void CommitPlayerFile(const GameDirectory& directory, PlayerFileUpdate players, const StageFile& other = {},
                      Joined joined = Joined::AfterIt);

}  // namespace mirelund
