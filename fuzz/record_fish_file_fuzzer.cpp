// The record fish file score.dat: decoded, encoded again, and its trophy rows.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/game_directory.h"
#include "common/record_fish.h"
#include "creelog/bulletin_text.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirelund;
  using namespace mirelund::fuzz;
  const std::vector<std::uint8_t> bytes(data, data + size);
  RecordFishBytes record{};
  try {
    // Converts the bytes to a table of exactly kRecordFishTableSize bytes, or throws.
    record = GameDirectory::ToRecord<kRecordFishTableSize>(bytes, "score.dat");
  } catch (const IoError& error) {
    // A refusal is allowed only for fewer bytes than the table holds, and only with the short-read
    // code.
    Expect(size < kRecordFishTableSize && error.Code() == kErrorShortRead, "only a short record fish file is refused");
    return 0;
  }
  const RecordFishTable table = RecordFishTable::Decode(record);
  Expect(table.Encode() == record, "a record fish file read and written back is byte-identical");
  // Species and entries count from 1, with three entries a species.
  for (int species = 1; species <= kSpeciesCount; ++species) {
    for (int entry = 1; entry <= 3; ++entry) {
      const RecordFishEntry& fish = table.Entry(species, entry);
      const std::string row = TrophyRow(fish);
      // The 14 characters from column 32 (counted from 0) of the row must be the weight's text.
      Expect(row.compare(32, 14, WeightText(fish.Weight)) == 0, "the weight stands in its columns");
    }
  }
  return 0;
}
