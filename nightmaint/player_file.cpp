#include "nightmaint/player_file.h"

#include <vector>

#include "common/update_journal.h"

namespace mirelund {

std::optional<PlayerFileBytes> ReadPlayerFile(const GameDirectory& directory,
                                              const std::function<void(std::span<std::uint8_t>)>& arrived) {
  // A file that exists but will not open is an error, never a reason to start a new one:
  // starting anew would throw every player away.
  LargeFileRead read = directory.ReadLarge(kPlayerFileName, arrived, kLargestPlayerFile);
  if (read.Missing()) return std::nullopt;
  const std::string spelling = read.name;
  return PlayerFileBytes(std::move(read).BytesOrThrow(), spelling);
}

StagedReplacement PlayerFileUpdate::Stage(const GameDirectory& directory) && {
  if (!scratch_) {
    // Written as the runs of players that stay: the records behind a removed player are
    // never moved up in memory.
    return mirelund::Stage(directory, kPlayerFileName, held_.Pieces());
  }
  // The players are in the scratch file already; the header goes over its first record.
  scratch_->WriteAt(0, held_.Bytes());
  ScratchWriter scratch = std::move(*scratch_);
  scratch_.reset();
  return scratch.Finish();
}

void CommitPlayerFile(const GameDirectory& directory, PlayerFileUpdate players, const StageFile& other, Joined joined) {
  std::vector<StagedReplacement> files;
  files.push_back(std::move(players).Stage(directory));
  if (!other) {
    PutInPlace(directory, files);
    return;
  }
  if (joined == Joined::AsOneChange) {
    // A failure here drops the player file's scratch file with the rest: nothing changes.
    files.insert(files.begin(), other());
    PutInPlaceTogether(directory, files);
    return;
  }
  try {
    files.push_back(other());
  } catch (...) {
    PutInPlace(directory, files);
    throw;
  }
  PutInPlace(directory, files);
}

}  // namespace mirelund
