#include "common/player.h"

#include <algorithm>

#include "common/bytes.h"
#include "common/io_error.h"

namespace mirelund {

static_assert(kPlayerRecordSize == 78);
static_assert(PascalText<35>::kFieldSize + 2 + kPlayerDoorDataSize + 5 * 2 == kPlayerRecordSize);

namespace {
constexpr std::size_t kNameAt = 0;
constexpr std::size_t kWeatherAt = 36;
constexpr std::size_t kDoorDataAt = 38;
constexpr std::size_t kWeekTally1At = 68;
constexpr std::size_t kWeekTally2At = 70;
constexpr std::size_t kRolloverFlagAt = 72;
constexpr std::size_t kDaysAwayAt = 74;
constexpr std::size_t kDayStampAt = 76;
}  // namespace

PlayerRecord PlayerRecord::Decode(std::span<const std::uint8_t, kPlayerRecordSize> bytes) {
  PlayerRecord record;
  record.Name = PascalText<35>::Decode(bytes.subspan(kNameAt, PascalText<35>::kFieldSize));
  record.Weather = ReadWord(bytes, kWeatherAt);
  std::copy_n(bytes.begin() + kDoorDataAt, kPlayerDoorDataSize, record.DoorData.begin());
  record.WeekTally1 = ReadWord(bytes, kWeekTally1At);
  record.WeekTally2 = ReadWord(bytes, kWeekTally2At);
  record.RolloverFlag = ReadWord(bytes, kRolloverFlagAt);
  record.DaysAway = ReadWord(bytes, kDaysAwayAt);
  record.DayStamp = ReadWord(bytes, kDayStampAt);
  return record;
}

void PlayerRecord::Encode(std::span<std::uint8_t, kPlayerRecordSize> bytes) const {
  Name.Encode(bytes.subspan(kNameAt, PascalText<35>::kFieldSize));
  WriteWord(bytes, kWeatherAt, Weather);
  std::copy(DoorData.begin(), DoorData.end(), bytes.begin() + kDoorDataAt);
  WriteWord(bytes, kWeekTally1At, WeekTally1);
  WriteWord(bytes, kWeekTally2At, WeekTally2);
  WriteWord(bytes, kRolloverFlagAt, RolloverFlag);
  WriteWord(bytes, kDaysAwayAt, DaysAway);
  WriteWord(bytes, kDayStampAt, DayStamp);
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
  if (bytes.empty()) {
    throw IoError(kErrorShortRead, fileName, "file is empty: the header record is missing");
  }
  if (bytes.size() % kPlayerRecordSize != 0) {
    throw IoError(kErrorShortRead, fileName,
                  "file ends in a partial record: " + std::to_string(bytes.size()) +
                      " bytes is not a whole number of 78-byte records");
  }
  std::vector<PlayerRecord> records;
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

}  // namespace mirelund
