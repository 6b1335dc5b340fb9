// The lake map record: decoded, prepared for a save as the editor does, and encoded again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/game_directory.h"
#include "common/lake_map.h"
#include "common/species.h"
#include "fuzz/fuzz_support.h"
#include "lakeedit/lake_save.h"
#include "laketext/lake_text.h"

namespace mirelund::fuzz {
namespace {

// The highest cover rating of an inner cell: 10, unless the outer ring, which the save reads
// but never rates, holds water of a higher rating (a map the editor never writes) that the
// averaging takes in.
unsigned HighestInnerRating(const LakeMapRecord& lake) {
  // The bound starts at 10. A water cell of the outer ring rated 12 would raise it to 12. Land
  // cells of the ring never count, whatever rating bits they hold.
  unsigned highest = 10;
  for (int row = 1; row <= kMapRows; ++row) {
    for (int column = 1; column <= kMapColumns; ++column) {
      const std::uint16_t cell = lake.CellAt(row, column);
      if (IsOuterRing(row, column) && DepthCode(cell) != kLandCode) highest = std::max(highest, CoverRating(cell));
    }
  }
  return highest;
}

// The outer ring must match `read` exactly. Inner cells of land depth must equal kLandCell. Inner
// water keeps its low 12 bits, so only the top four bits, the rating, may change.
void CheckPreparedLake(const LakeMapRecord& read, const LakeMapRecord& prepared) {
  Expect(IsLakeType(prepared.lakeType), "a saved lake has a lake type of 1..11");
  Expect(prepared.lakeName == read.lakeName, "the save keeps the name's bytes");
  const unsigned highestRating = HighestInnerRating(read);
  bool anyInnerWater = false;
  for (int row = 1; row <= kMapRows; ++row) {
    for (int column = 1; column <= kMapColumns; ++column) {
      const std::uint16_t cell = prepared.CellAt(row, column);
      if (IsOuterRing(row, column)) {
        Expect(cell == read.CellAt(row, column), "the outer ring is never changed");
        continue;
      }
      if (DepthCode(cell) == kLandCode) {
        Expect(cell == kLandCell, "an inner cell of land depth becomes whole land");
        continue;
      }
      anyInnerWater = true;
      Expect(CoverRating(cell) <= highestRating, "a cover rating is at most 10 (or the ring's highest)");
      // The mask compares everything but the top four bits.
      Expect((cell & 0x0FFF) == (read.CellAt(row, column) & 0x0FFF), "the save changes only the rating of water");
    }
  }
  // Checked only when some inner water exists: on a map that is all land there is no water cell
  // for the boat to start on.
  if (anyInnerWater) Expect(prepared.Cell(prepared.boatStart) != kLandCell, "the boat starts on water");
}

}  // namespace
}  // namespace mirelund::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirelund;
  using namespace mirelund::fuzz;
  const std::vector<std::uint8_t> bytes(data, data + size);
  LakeMapBytes record{};
  try {
    record = GameDirectory::ToRecord<kLakeMapRecordSize>(bytes, "LAKEMAP.FUZ");
  } catch (const IoError& error) {
    Expect(size < kLakeMapRecordSize && error.Code() == kErrorShortRead, "only a short map is refused");
    return 0;
  }
  const LakeMapRecord read = LakeMapRecord::Decode(record);
  Expect(read.Encode() == record, "a map read and written back is byte-identical");
  Expect(read.lakeName.Text().size() <= 25, "a lake name is at most 25 characters");
  // The text round trip starts from the raw record, so it does not depend on Decode.
  Expect(LakeFromText(LakeToText(record)) == record, "a map's text makes the same map");

  LakeMapRecord prepared = read;
  PrepareLakeForSave(prepared);
  CheckPreparedLake(read, prepared);
  // Preparing must be idempotent: a second pass over an already prepared lake must give back the
  // same record.
  LakeMapRecord again = prepared;
  PrepareLakeForSave(again);
  Expect(again == prepared, "a saved lake saved again does not change");
  // Preparing must leave a record that Encode and Decode carry through unchanged.
  Expect(LakeMapRecord::Decode(prepared.Encode()) == prepared, "a saved lake reads back as it was saved");
  return 0;
}
