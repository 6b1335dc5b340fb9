#include "nightmaint/player_file.h"


namespace mirelund {

std::optional<std::vector<PlayerRecord>> ReadPlayerFile(const GameDirectory& directory) {
  // A file that exists but will not open is an error, never a reason to start a new one:
  // starting anew would throw every player away.
  if (!directory.Exists(kPlayerFileName)) return std::nullopt;
  const std::string name = directory.Resolve(kPlayerFileName);
  return DecodePlayerFile(directory.ReadAll(name), name);
}

void ReplacePlayerFile(const GameDirectory& directory, const std::vector<PlayerRecord>& records) {
  directory.Replace(kPlayerFileName, EncodePlayerFile(records));
}

}  // namespace mirelund
