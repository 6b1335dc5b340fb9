// The player file, both ways the programs read it: whole records (DecodePlayerFile) and the
// bytes changed in place (PlayerFileBytes). They must agree on every field and on a removal.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/io_error.h"
#include "common/player.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirelund;
  using namespace mirelund::fuzz;
  const std::vector<std::uint8_t> bytes(data, data + size);
  // A file is taken only if it is non-empty and a whole number of records, for example exactly two
  // records; zero bytes or one and a half records are refused.
  const bool whole = size != 0 && size % kPlayerRecordSize == 0;

  std::vector<PlayerRecord> records;
  try {
    // On a refusal records stays empty, which the agreement check below relies on.
    records = DecodePlayerFile(bytes, "PLAYER.DAT");
  } catch (const IoError& error) {
    Expect(!whole && error.Code() == kErrorShortRead, "only an empty file or a partial record is refused");
  }
  std::optional<PlayerFileBytes> players;
  try {
    players.emplace(bytes, "PLAYER.DAT");
  } catch (const IoError& error) {
    Expect(!whole && error.Code() == kErrorShortRead, "only an empty file or a partial record is refused");
  }
  // On an accepted file both readers must succeed, and the decoder must give at least one record.
  Expect(players.has_value() == whole && records.empty() != whole, "both readers refuse the same files");
  if (!whole) return 0;

  // Run only on files both readers took; the other checks need records and players to be present.
  Expect(EncodePlayerFile(records) == bytes, "a player file read and written back is byte-identical");
  Expect(players->Count() == records.size(), "both readers count the same records");
  for (std::size_t record = 0; record < records.size(); ++record) {
    const PlayerRecord& player = records[record];
    Expect(players->Name(record) == player.Name, "both readers see the same name");
    // At most 35 characters of a name are counted as its text, whatever its length byte holds.
    Expect(player.Name.Text().size() <= 35, "a name is at most 35 characters");
    Expect(players->IsMarkedForRemoval(record) == player.IsMarkedForRemoval(), "both readers see the same mark");
    Expect(players->Word(record, player_field::kWeather) == player.Weather &&
               players->Word(record, player_field::kWeekTally1) == player.WeekTally1 &&
               players->Word(record, player_field::kWeekTally2) == player.WeekTally2 &&
               players->Word(record, player_field::kRolloverFlag) == player.RolloverFlag &&
               players->Word(record, player_field::kDaysAway) == player.DaysAway &&
               players->Word(record, player_field::kDayStamp) == player.DayStamp,
           "both readers see the same words");
  }

  // Removing the marked players (never the header) in place keeps the others in order.
  std::vector<PlayerRecord> kept(records.begin(), records.begin() + 1);
  // The first record, the header, is kept unconditionally; of the rest, only unmarked ones are
  // kept, in their order.
  std::copy_if(records.begin() + 1, records.end(), std::back_inserter(kept),
               [](const PlayerRecord& player) { return !player.IsMarkedForRemoval(); });
  std::vector<std::size_t> marked;
  // Starts at 1 so the header is never removed; the indexes come out in ascending order.
  for (std::size_t record = 1; record < players->Count(); ++record) {
    if (players->IsMarkedForRemoval(record)) marked.push_back(record);
  }
  players->RemovePlayers(std::move(marked));
  const std::span<const std::uint8_t> left = players->Bytes();
  Expect(std::vector<std::uint8_t>(left.begin(), left.end()) == EncodePlayerFile(kept),
         "a removal in place leaves the records a removal of records leaves");

  // A player marked for removal reads as marked, and the rest of the record stays.
  if (players->Count() > 1) {
    // A copy of record 1 as it stands after the removal, decoded and encoded again, taken before
    // the name is set.
    const PlayerRecordBytes before = PlayerRecord::Decode(left.subspan(kPlayerRecordSize).first<kPlayerRecordSize>()).Encode();
    players->SetName(1, "#");
    Expect(players->IsMarkedForRemoval(1), "a name set to # marks the player");
    const std::span<const std::uint8_t> after = players->Bytes().subspan(kPlayerRecordSize, kPlayerRecordSize);
    // All bytes after the record's first two must be unchanged.
    Expect(std::equal(before.begin() + 2, before.end(), after.begin() + 2), "a new name changes only its own bytes");
  }
  return 0;
}
