#include "nightmaint/player_file.h"

namespace mirelund {

std::optional<PlayerFileBytes> ReadPlayerFile(const GameDirectory& directory) {
  // A file that exists but will not open is an error, never a reason to start a new one:
  // starting anew would throw every player away.
  const auto name = directory.FindExisting(kPlayerFileName);
  if (!name) return std::nullopt;
  return PlayerFileBytes(directory.ReadAll(*name), *name);
}

void ReplacePlayerFile(const GameDirectory& directory, const PlayerFileBytes& players) {
  directory.Replace(kPlayerFileName, players.Bytes());
}

}  // namespace mirelund
