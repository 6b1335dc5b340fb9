// Both bulletins of creelog on a fuzzed tournament file and record fish file in a scratch game
// directory. Input: a settings byte (bit 3: the files spelled in lower case), then
// TOURMENT.DAT and score.dat (see SplitIntoFiles).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "common/game_directory.h"
#include "common/line_console.h"
#include "common/record_fish.h"
#include "common/tournament.h"
#include "creelog/bulletin_run.h"
#include "creelog/bulletins.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirelund;
  using namespace mirelund::fuzz;
  const SplitInput input = SplitIntoFiles({data, size}, 2);
  const FileBytes& tournament = input.files[0];
  const FileBytes& recordFish = input.files[1];
  const bool lowerCase = (input.settings & 8) != 0;
  const auto& root = ScratchDirectory::Fresh();
  if (tournament) WriteFile(root / (lowerCase ? "tourment.dat" : "TOURMENT.DAT"), *tournament);
  if (recordFish) WriteFile(root / (lowerCase ? "score.dat" : "SCORE.DAT"), *recordFish);

  const GameDirectory directory(root);
  std::ostringstream output;
  LineConsole console(output, false);
  try {
    Expect(RunCreelog({}, console, directory) == 0, "a bulletin run ends with 0");
  } catch (const IoError& error) {
    // The standard error report: a data file missing or too short for its record.
    const bool tournamentUnusable = !tournament || tournament->size() < kTournamentFileSize;
    const bool recordFishUnusable = !recordFish || recordFish->size() < kRecordFishTableSize;
    Expect(tournamentUnusable || recordFishUnusable, "a bulletin run fails only on a missing or short file");
    return 0;
  }
  Expect(!HoldsControlBytes(output.str()), "the console shows no control bytes");

  const TournamentTable table = TournamentTable::Decode(GameDirectory::ToRecord<kTournamentFileSize>(*tournament, "TOURMENT.DAT"));
  const RecordFishTable fish = RecordFishTable::Decode(GameDirectory::ToRecord<kRecordFishTableSize>(*recordFish, "score.dat"));
  const std::string plain = PlainBulletin(table, fish);
  const std::string colour = ColourBulletin(table, fish);
  const std::vector<std::uint8_t> plainFile = ReadFile(root / "CREELOG.ASC");
  const std::vector<std::uint8_t> colourFile = ReadFile(root / "CREELOG.ANS");
  Expect(std::string(plainFile.begin(), plainFile.end()) == plain, "the plain bulletin is written whole");
  Expect(std::string(colourFile.begin(), colourFile.end()) == colour, "the colour bulletin is written whole");
  Expect(!HoldsControlBytes(plain), "the plain bulletin holds no control byte but its line ends");
  return 0;
}
