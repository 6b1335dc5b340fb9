// The player file: a sequence of 78-byte player records, the first of which is a header
// record holding run-wide values rather than a player.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/pascal_text.h"

namespace mirelund {

constexpr std::size_t kPlayerRecordSize = 78;
constexpr std::size_t kPlayerDoorDataSize = 30;  // bytes 38..67, the game door's own

using PlayerRecordBytes = std::array<std::uint8_t, kPlayerRecordSize>;

struct PlayerRecord {
  PascalText<35> Name;              // "#" marks a player to be removed
  std::uint16_t Weather = 0;        // header: the latest run's weather code
  std::array<std::uint8_t, kPlayerDoorDataSize> DoorData{};  // carried through untouched
  std::uint16_t WeekTally1 = 0;     // weekly tournament values, cleared by a roll-over
  std::uint16_t WeekTally2 = 0;
  std::uint16_t RolloverFlag = 0;   // header: 255 after a roll-over, 0 once a weekday run saw it
  std::uint16_t DaysAway = 0;       // players: maintenance runs since the door set it back
  std::uint16_t DayStamp = 0;       // header: day of the latest run; players: 65535

  static PlayerRecord Decode(std::span<const std::uint8_t, kPlayerRecordSize> bytes);
  void Encode(std::span<std::uint8_t, kPlayerRecordSize> bytes) const;
  PlayerRecordBytes Encode() const;

  // Marked for removal: the name is exactly the one character "#".
  bool IsMarkedForRemoval() const { return Name.Length() == 1 && Name.raw[1] == '#'; }

  bool operator==(const PlayerRecord&) const = default;
};

// The header record of a player file that the maintenance run creates: an empty name, the
// given weather and day, the roll-over due, every other byte zero.
PlayerRecord NewPlayerHeader(std::uint16_t weather, std::uint16_t day);

// The records of a whole player file. A file that is empty (no header record) or ends in a
// partial record is the short-read error, naming `fileName`.
std::vector<PlayerRecord> DecodePlayerFile(std::span<const std::uint8_t> bytes, const std::string& fileName);
std::vector<std::uint8_t> EncodePlayerFile(std::span<const PlayerRecord> records);

}  // namespace mirelund
