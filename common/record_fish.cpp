/*
 * Decodes and encodes score.dat entry by entry: a name field, a weight word and a lake field in
 * each 54-byte entry. The table walks every species block and every entry in the same order both
 * ways, so a table written back matches the bytes read.
 */
#include "common/record_fish.h"

#include "common/bytes.h"

namespace mirelund {

namespace {
// The name field takes bytes 0-25, a length byte plus 25 characters. The weight word follows at
// 26, and the lake field at 28, just after the two weight bytes.
constexpr std::size_t kWeightAt = 26;
constexpr std::size_t kLakeAt = 28;

// Blocks and entries are 0-based here. For example, species 2, entry 3 is block 1, entry 2: 1 ×
// 810 + 2 × 54 = 918.
std::size_t OffsetOf(std::size_t block, std::size_t entry) {
  return block * kRecordFishBlockSize + entry * kRecordFishEntrySize;
}
}  // namespace

RecordFishEntry RecordFishEntry::Decode(std::span<const std::uint8_t> bytes) {
  RecordFishEntry entry;
  entry.Name = PascalText<25>::Decode(bytes.first(PascalText<25>::kFieldSize));
  entry.Weight = ReadWord(bytes, kWeightAt);
  entry.Lake = PascalText<25>::Decode(bytes.subspan(kLakeAt, PascalText<25>::kFieldSize));
  return entry;
}

void RecordFishEntry::Encode(std::span<std::uint8_t> bytes) const {
  Name.Encode(bytes.first(PascalText<25>::kFieldSize));
  WriteWord(bytes, kWeightAt, Weight);
  Lake.Encode(bytes.subspan(kLakeAt, PascalText<25>::kFieldSize));
}

RecordFishTable RecordFishTable::Decode(const RecordFishBytes& bytes) {
  RecordFishTable table;
  for (std::size_t block = 0; block < table.blocks.size(); ++block) {
    for (std::size_t entry = 0; entry < table.blocks[block].size(); ++entry) {
      table.blocks[block][entry] =
          RecordFishEntry::Decode(std::span(bytes).subspan(OffsetOf(block, entry), kRecordFishEntrySize));
    }
  }
  return table;
}

RecordFishBytes RecordFishTable::Encode() const {
  // Starts zeroed, but the entries tile the table without gaps (54 × 15 × 16 = 12,960), so each
  // byte is written by exactly one entry.
  RecordFishBytes bytes{};
  for (std::size_t block = 0; block < blocks.size(); ++block) {
    for (std::size_t entry = 0; entry < blocks[block].size(); ++entry) {
      blocks[block][entry].Encode(std::span(bytes).subspan(OffsetOf(block, entry), kRecordFishEntrySize));
    }
  }
  return bytes;
}

}  // namespace mirelund
