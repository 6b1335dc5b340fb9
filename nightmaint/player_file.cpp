#include "nightmaint/player_file.h"

#include "common/file_replacement.h"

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

void ReplacePlayerFile(const GameDirectory& directory, const PlayerFileBytes& players) {
  Replace(directory, kPlayerFileName, players.Bytes());
}

}  // namespace mirelund
