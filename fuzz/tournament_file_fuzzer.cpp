// The tournament file: decoded, encoded again, and its rows as the bulletins print them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/game_directory.h"
#include "common/tournament.h"
#include "creelog/bulletin_text.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirelund;
  using namespace mirelund::fuzz;
  const std::vector<std::uint8_t> bytes(data, data + size);
  TournamentBytes record{};
  try {
    // Converts the bytes to a table of exactly kTournamentFileSize bytes, or throws.
    record = GameDirectory::ToRecord<kTournamentFileSize>(bytes, "TOURMENT.DAT");
  } catch (const IoError& error) {
    // A refusal is allowed only for fewer bytes than the file holds, and only with the short-read
    // code.
    Expect(size < kTournamentFileSize && error.Code() == kErrorShortRead, "only a short tournament file is refused");
    return 0;
  }
  const TournamentTable table = TournamentTable::Decode(record);
  Expect(table.Encode() == record, "a tournament file read and written back is byte-identical");
  // Places count from 1; each place is checked in this week's and last week's table.
  for (std::size_t place = 1; place <= kTournamentPlaces; ++place) {
    for (const TournamentEntry& entry : {table.ThisWeek(place), table.LastWeek(place)}) {
      Expect(entry.Name.Text().size() <= 25, "a name is at most 25 characters");
      // Every weight, including an empty entry's, takes the same 14 characters.
      Expect(WeightText(entry.Weight).size() == 14, "a weight is always 14 characters");
      const std::string row = TournamentRowText(place, entry);
      // Columns 6 to 30 (counted from 0) hold the name as it is written to a plain file,
      // left-aligned in 25 columns.
      Expect(row.compare(6, 25, LeftAlignedField(NameForPlainFile(entry.Name.Text()), 25)) == 0,
             "the name fills its 25 columns");
      // No control byte may appear in a printed row, whatever bytes the name held.
      Expect(!HoldsControlBytes(row), "a plain row holds no control byte");
    }
  }
  return 0;
}
