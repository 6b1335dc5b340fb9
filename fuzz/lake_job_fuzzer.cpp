// One lake's turn of the maintenance on a fuzzed lake map and fish file in a scratch game
// directory. Input: a settings byte (the day's weather and the random seed; bit 3: the fish
// file spelled in lower case; bit 4: a folder stands under the fish file's name), then the
// lake map and the fish file (see SplitIntoFiles).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "common/data_files.h"
#include "common/fish.h"
#include "common/lake_map.h"
#include "common/line_console.h"
#include "common/random.h"
#include "fuzz/fuzz_support.h"
#include "nightmaint/lake_job.h"
#include "nightmaint/population.h"

namespace mirelund::fuzz {
namespace {

constexpr const char* kLakeMapName = "LAKEMAP.FUZ";

// A finished lake leaves a whole fish file: its fish first, every slot after them empty.
void CheckFishFile(const GameDirectory& directory) {
  const std::vector<std::uint8_t> bytes = directory.ReadAll("FISHDAT.FUZ");
  Expect(bytes.size() == kFishPopulationSize, "a finished lake leaves a whole fish file");
  FishPopulationBytes record{};
  std::copy(bytes.begin(), bytes.end(), record.begin());
  const FishPopulation population = FishPopulation::Decode(record);
  bool emptySeen = false;
  for (const FishRecord& fish : population.slots) {
    if (fish.IsEmpty()) {
      Expect(fish == FishRecord{}, "an empty slot is all zero");
      emptySeen = true;
      continue;
    }
    Expect(!emptySeen, "no fish stands after an empty slot");
    Expect(fish.species >= 1 && fish.species <= kStockedSpecies, "only stocked species live in a lake");
    Expect(IsCellIndex(fish.cell), "every fish stands on the map");
  }
}

}  // namespace
}  // namespace mirelund::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirelund;
  using namespace mirelund::fuzz;
  const SplitInput input = SplitIntoFiles({data, size}, 2);
  const auto& root = ScratchDirectory::Fresh();
  const std::string fishFileName = (input.settings & 8) != 0 ? "fishdat.fuz" : "FISHDAT.FUZ";
  if (input.files[0]) WriteFile(root / kLakeMapName, *input.files[0]);
  if ((input.settings & 16) != 0) {
    std::filesystem::create_directory(root / fishFileName);
  } else if (input.files[1]) {
    WriteFile(root / fishFileName, *input.files[1]);
  }

  GameDirectory directory(root);
  std::ostringstream output;
  LineConsole console(output, false);
  Random random(input.settings);
  MaintenanceRun run{directory, console, random, GameDate{2026, 12, 5, 6},
                     static_cast<std::uint8_t>(1 + input.settings % 3), {}};
  FishPopulation population;
  LakeOutcome outcome = LakeOutcome::CannotOpen;
  try {
    outcome = MaintainLake(run, kLakeMapName, population);
  } catch (const IoError& error) {
    // The standard error report ends the run: a fish file too short for its record, or a
    // folder under its name, which cannot be replaced.
    const bool shortFishFile = error.Code() == kErrorShortRead && input.files[1] &&
                               input.files[1]->size() < kFishPopulationSize;
    Expect(shortFishFile || (input.settings & 16) != 0, "a lake job fails only on a fish file it cannot use");
    return 0;
  }
  Expect(!HoldsControlBytes(output.str()), "the console shows no control bytes");
  switch (outcome) {
    case LakeOutcome::CannotOpen:
      Expect(!input.files[0], "only a missing lake map cannot be opened");
      break;
    case LakeOutcome::Skipped:
      Expect(input.files[0] && input.files[0]->size() < kLakeMapRecordSize, "only a short lake map is skipped");
      break;
    case LakeOutcome::Finished:
      Expect(input.files[0] && input.files[0]->size() >= kLakeMapRecordSize, "a whole lake map is maintained");
      CheckFishFile(directory);
      break;
  }
  return 0;
}
