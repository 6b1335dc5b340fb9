// The player file: a sequence of 78-byte player records, the first of which is a header
// record holding run-wide values rather than a player.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/game_directory.h"
#include "common/pascal_text.h"

namespace mirelund {

constexpr std::string_view kPlayerFileName = "PLAYER.DAT";
constexpr std::size_t kPlayerRecordSize = 78;
constexpr std::size_t kPlayerDoorDataSize = 30;  // bytes 38..67, the game door's own

using PlayerRecordBytes = std::array<std::uint8_t, kPlayerRecordSize>;

// The most players a player file is taken to hold: twice the largest game a BBS could have.
// A longer file (a sparse one of gigabytes, say) is refused before anything is written, so
// that no run spends the disk and the memory it would take to copy it.
constexpr std::uint64_t kMostPlayers = 2'000'000;
constexpr std::uint64_t kLargestPlayerFile = kPlayerRecordSize * (kMostPlayers + 1);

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

// Where the fields of a player record sit, for work on a whole file's bytes in place.
namespace player_field {
constexpr std::size_t kName = 0;
constexpr std::size_t kWeather = 36;
constexpr std::size_t kDoorData = 38;
constexpr std::size_t kWeekTally1 = 68;
constexpr std::size_t kWeekTally2 = 70;
constexpr std::size_t kRolloverFlag = 72;
constexpr std::size_t kDaysAway = 74;
constexpr std::size_t kDayStamp = 76;
}  // namespace player_field

// Sets both weekly tournament values of the record to 0, as every roll-over does.
inline void ClearWeekTallies(std::uint8_t* record) {
  // Both weekly words lie side by side in every record.
  static_assert(player_field::kWeekTally2 == player_field::kWeekTally1 + 2);
  std::memset(record + player_field::kWeekTally1, 0, 4);
}

// The record's name is exactly the one character "#", the mark of a player to be removed.
inline bool IsRemovalMark(const std::uint8_t* record) {
  return record[player_field::kName] == 1 && record[player_field::kName + 1] == '#';
}

// A whole player file as its bytes, changed in place: the daily jobs read, change, compact
// and write a file of 100,000 players without a copy of each record.
class PlayerFileBytes {
 public:
  // A file that is empty (no header record) or ends in a partial record is the short-read
  // error, naming `fileName`.
  PlayerFileBytes(LargeFileBytes bytes, const std::string& fileName);
  PlayerFileBytes(const std::vector<std::uint8_t>& bytes, const std::string& fileName)
      : PlayerFileBytes(LargeFileBytes(bytes.begin(), bytes.end()), fileName) {}

  std::size_t Count() const { return bytes_.size() / kPlayerRecordSize - dropped_.size(); }  // the header included
  std::uint16_t Word(std::size_t record, std::size_t field) const {
    SettleFor(record);
    const std::size_t at = At(record, field);
    return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
  }
  void SetWord(std::size_t record, std::size_t field, std::uint16_t value) {
    SettleFor(record);
    const std::size_t at = At(record, field);
    bytes_[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes_[at + 1] = static_cast<std::uint8_t>(value >> 8);
  }
  // The name is exactly the one character "#".
  bool IsMarkedForRemoval(std::size_t record) const {
    SettleFor(record);
    return IsRemovalMark(bytes_.data() + At(record, 0));
  }
  PascalText<35> Name(std::size_t record) const;
  void SetName(std::size_t record, std::string_view text);
  // Drops the given players (record numbers in increasing order, never the header), keeping
  // the order of the rest. The records behind them move up only when a record other than the
  // header is next looked at or the whole bytes are asked for: a file written out as Pieces
  // is never moved at all.
  void RemovePlayers(std::vector<std::size_t> records) {
    Settle();
    dropped_ = std::move(records);
  }
  std::span<const std::uint8_t> Bytes() const {
    Settle();
    return bytes_;
  }
  // The file as the runs of records that stay, in order: the same bytes as Bytes(), without
  // moving the records up after a removal.
  std::vector<std::span<const std::uint8_t>> Pieces() const;
  // The bytes to change in place, for a pass over every record.
  std::span<std::uint8_t> MutableBytes() {
    Settle();
    return bytes_;
  }

 private:
  // Does a pending removal; SettleFor only when `record` is not the header, which never moves.
  void Settle() const;
  void SettleFor(std::size_t record) const {
    if (record != 0 && !dropped_.empty()) Settle();
  }
  // Moves records [from, end) to start at record `to` (never after `from`).
  void MoveRecords(std::size_t from, std::size_t end, std::size_t to) const;
  std::size_t At(std::size_t record, std::size_t field) const { return record * kPlayerRecordSize + field; }

  // Changed by a const access only to do a pending removal, which does not change the file.
  mutable LargeFileBytes bytes_;
  mutable std::vector<std::size_t> dropped_;  // players removed, their records not yet dropped
};

// The header record of a player file that the maintenance run creates: an empty name, the
// given weather and day, the roll-over due, every other byte zero.
PlayerRecord NewPlayerHeader(std::uint16_t weather, std::uint16_t day);

// The records of a whole player file. A file that is empty (no header record) or ends in a
// partial record is the short-read error, naming `fileName`.
std::vector<PlayerRecord> DecodePlayerFile(std::span<const std::uint8_t> bytes, const std::string& fileName);
std::vector<std::uint8_t> EncodePlayerFile(std::span<const PlayerRecord> records);

}  // namespace mirelund
