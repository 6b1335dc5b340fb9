// Reading and replacing the player file for the daily jobs.
#pragma once

#include <optional>
#include <vector>

#include "common/game_directory.h"
#include "common/player.h"

namespace mirelund {

// The whole of PLAYER.DAT, the header first. Nothing when the file does not exist; a file
// that exists but cannot be read, is empty or ends in a partial record is an IoError.
// `arrived`, when given, sees the bytes read so far as they come in (GameDirectory::ReadLarge).
std::optional<PlayerFileBytes> ReadPlayerFile(const GameDirectory& directory,
                                              const std::function<void(std::span<std::uint8_t>)>& arrived = {});

// Puts the records in the place of PLAYER.DAT in one step: the old file or the new one stands
// under the name at every moment.
void ReplacePlayerFile(const GameDirectory& directory, const PlayerFileBytes& players);

}  // namespace mirelund
