/*
 * Converts 78-byte player records and whole player files, whose first record is the header.
 * DecodePlayerFile and EncodePlayerFile convert a whole file at once. PlayerFileBytes instead
 * keeps the raw bytes and lists records to drop in dropped_. Settle removes them by compacting the
 * buffer, and Name and SetName call SettleFor before touching a record. Pieces gives the kept byte
 * runs without moving anything. Both ways in refuse an empty file and one ending in a partial
 * record.
 */
#include "common/player.h"

#include <algorithm>
#include <cstring>

#include "common/bytes.h"
#include "common/io_error.h"

namespace mirelund {

static_assert(kPlayerRecordSize == 78);
// The name field (36 bytes), the weather (2) and five words (10) leave 78 - 48 = 30 bytes for the
// door data.
static_assert(PascalText<35>::kFieldSize + 2 + kPlayerDoorDataSize + 5 * 2 == kPlayerRecordSize);

namespace {

void CheckPlayerFileSize(std::size_t size, const std::string& fileName) {
  // An empty file would pass the modulo test below, so it is refused first: it lacks even the
  // header.
  if (size == 0) {
    throw IoError(kErrorShortRead, fileName, "file is empty: the header record is missing");
  }
  // Example: 160 bytes is two records and 4 bytes over, so it is refused.
  if (size % kPlayerRecordSize != 0) {
    throw IoError(kErrorShortRead, fileName,
                  "file ends in a partial record: " + std::to_string(size) +
                      " bytes is not a whole number of 78-byte records");
  }
}
}  // namespace

PlayerRecord PlayerRecord::Decode(std::span<const std::uint8_t, kPlayerRecordSize> bytes) {
  PlayerRecord record;
  record.Name = PascalText<35>::Decode(bytes.subspan(player_field::kName, PascalText<35>::kFieldSize));
  record.Weather = ReadWord(bytes, player_field::kWeather);
  std::copy_n(bytes.begin() + player_field::kDoorData, kPlayerDoorDataSize, record.DoorData.begin());
  record.WeekTally1 = ReadWord(bytes, player_field::kWeekTally1);
  record.WeekTally2 = ReadWord(bytes, player_field::kWeekTally2);
  record.RolloverFlag = ReadWord(bytes, player_field::kRolloverFlag);
  record.DaysAway = ReadWord(bytes, player_field::kDaysAway);
  record.DayStamp = ReadWord(bytes, player_field::kDayStamp);
  return record;
}

void PlayerRecord::Encode(std::span<std::uint8_t, kPlayerRecordSize> bytes) const {
  Name.Encode(bytes.subspan(player_field::kName, PascalText<35>::kFieldSize));
  WriteWord(bytes, player_field::kWeather, Weather);
  std::copy(DoorData.begin(), DoorData.end(), bytes.begin() + player_field::kDoorData);
  WriteWord(bytes, player_field::kWeekTally1, WeekTally1);
  WriteWord(bytes, player_field::kWeekTally2, WeekTally2);
  WriteWord(bytes, player_field::kRolloverFlag, RolloverFlag);
  WriteWord(bytes, player_field::kDaysAway, DaysAway);
  WriteWord(bytes, player_field::kDayStamp, DayStamp);
}

PlayerRecordBytes PlayerRecord::Encode() const {
  PlayerRecordBytes bytes{};
  Encode(bytes);
  return bytes;
}

PlayerRecord NewPlayerHeader(std::uint16_t weather, std::uint16_t day) {
  PlayerRecord header;
  header.Weather = weather;
  header.DayStamp = day;
  header.RolloverFlag = 0;
  return header;
}

std::vector<PlayerRecord> DecodePlayerFile(std::span<const std::uint8_t> bytes, const std::string& fileName) {
  CheckPlayerFileSize(bytes.size(), fileName);
  std::vector<PlayerRecord> records;
  // The size is a checked multiple of 78, so this is the exact record count.
  records.reserve(bytes.size() / kPlayerRecordSize);
  for (std::size_t offset = 0; offset < bytes.size(); offset += kPlayerRecordSize) {
    records.push_back(PlayerRecord::Decode(bytes.subspan(offset).first<kPlayerRecordSize>()));
  }
  return records;
}

std::vector<std::uint8_t> EncodePlayerFile(std::span<const PlayerRecord> records) {
  std::vector<std::uint8_t> bytes(records.size() * kPlayerRecordSize);
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].Encode(std::span<std::uint8_t>(bytes).subspan(i * kPlayerRecordSize).first<kPlayerRecordSize>());
  }
  return bytes;
}

PlayerFileBytes::PlayerFileBytes(LargeFileBytes bytes, const std::string& fileName)
    : bytes_(std::move(bytes)) {
  CheckPlayerFileSize(bytes_.size(), fileName);
}

PascalText<35> PlayerFileBytes::Name(std::size_t record) const {
  SettleFor(record);
  return PascalText<35>::Decode(std::span(bytes_).subspan(At(record, player_field::kName), PascalText<35>::kFieldSize));
}

void PlayerFileBytes::SetName(std::size_t record, std::string_view text) {
  SettleFor(record);
  // The current field is read first so that SetText, which rewrites only the length byte and the
  // leading characters, keeps the trailing bytes as the file had them.
  PascalText<35> name = Name(record);
  name.SetText(text);
  name.Encode(std::span(bytes_).subspan(At(record, player_field::kName), PascalText<35>::kFieldSize));
}

void PlayerFileBytes::MoveRecords(std::size_t from, std::size_t end, std::size_t to) const {
  // from >= end is an empty run, and from == to means the run is already in place.
  if (from == to || from >= end) return;
  // The runs only ever move toward the start of the buffer and may overlap their old place, which
  // memmove allows.
  std::memmove(bytes_.data() + At(to, 0), bytes_.data() + At(from, 0), (end - from) * kPlayerRecordSize);
}

void PlayerFileBytes::Settle() const {
  if (dropped_.empty()) return;
  // The kept records move up a run at a time.
  const std::size_t count = bytes_.size() / kPlayerRecordSize;
  std::size_t kept = 1;      // records in place, the header included
  std::size_t runStart = 1;  // the first kept record not moved up yet
  // The arithmetic needs dropped_ ascending and above 0. Example: six records with dropped_ {2,
  // 4}: record 1 stays (kept 2), record 3 moves to 2 (kept 3), and record 5 moves to 3 (kept 4).
  for (const std::size_t record : dropped_) {
    MoveRecords(runStart, record, kept);
    kept += record - runStart;
    runStart = record + 1;
  }
  MoveRecords(runStart, count, kept);
  kept += count - runStart;
  // Shrinking last cuts off the stale bytes the moves left at the end.
  bytes_.resize(kept * kPlayerRecordSize);
  dropped_.clear();
}

std::vector<std::span<const std::uint8_t>> PlayerFileBytes::Pieces() const {
  const std::span<const std::uint8_t> all(bytes_);
  std::vector<std::span<const std::uint8_t>> pieces;
  std::size_t runStart = 0;  // the header always stays
  // The runs are the same as Settle's, but as spans over the unmoved buffer, from record 0 so the
  // header is in the first piece. With dropped_ {2, 4} of six records, the pieces are records 0-1,
  // 3 and 5. Adjacent dropped records give no empty span.
  for (const std::size_t record : dropped_) {
    if (record > runStart) pieces.push_back(all.subspan(At(runStart, 0), (record - runStart) * kPlayerRecordSize));
    runStart = record + 1;
  }
  const std::size_t count = bytes_.size() / kPlayerRecordSize;
  if (count > runStart) pieces.push_back(all.subspan(At(runStart, 0), (count - runStart) * kPlayerRecordSize));
  return pieces;
}

}  // namespace mirelund
