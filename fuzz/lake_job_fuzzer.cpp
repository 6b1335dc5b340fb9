// One lake's turn of the maintenance on a fuzzed lake map and fish file in a scratch game
// directory. Input: a settings byte (the day's weather and the random seed; bit 3: the fish
// file spelled in lower case; bit 4: a folder stands under the fish file's name), then the
// lake map and the fish file (see SplitIntoFiles).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "common/game_directory.h"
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

bool FishFileUntouched(const std::filesystem::path& root, const std::string& fishFileName, const FileBytes& fishFile) {
  if (!fishFile) return !std::filesystem::is_regular_file(root / fishFileName);
  return ReadFile(root / fishFileName) == *fishFile;
}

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

// How many fish of each species the lake holds after its turn: the survivors of the file,
// and every species of the lake type's stocking list topped up to its target in list order
// while slots last, unless no cell of the lake takes it. Movement changes no species.
struct StockedLake {
  std::array<int, kStockedSpecies + 1> fish{};
  int warnings = 0;  // species no cell takes that were short of their target
};

StockedLake ExpectedStock(const LakeMapRecord& lake, const FileBytes& fishFile) {
  StockedLake expected;
  int slotsUsed = 0;
  if (fishFile) {
    const FishPopulation read = FishPopulation::Decode(GameDirectory::ToRecord<kFishPopulationSize>(*fishFile, "FISHDAT.FUZ"));
    for (const FishRecord& fish : read.slots) {
      if (!IsLiveFish(fish, lake)) continue;
      ++expected.fish[fish.species];
      ++slotsUsed;
    }
  }
  for (const StockingEntry& entry : StockingListOf(lake.lakeType)) {
    const int needed = entry.target - expected.fish[entry.species];
    if (needed <= 0) continue;
    bool accepted = false;
    for (int cell = 41; cell <= 1140 && !accepted; ++cell) accepted = AcceptsNewFish(entry.species, lake.Cell(cell));
    if (!accepted) {
      ++expected.warnings;
      continue;
    }
    const int added = std::min(needed, kFishSlots - slotsUsed);
    expected.fish[entry.species] += added;
    slotsUsed += added;
  }
  return expected;
}

void CheckStock(const GameDirectory& directory, const StockedLake& expected, const std::string& output) {
  const FishPopulation population =
      FishPopulation::Decode(GameDirectory::ToRecord<kFishPopulationSize>(directory.ReadAll("FISHDAT.FUZ"), "FISHDAT.FUZ"));
  std::array<int, kStockedSpecies + 1> fish{};
  for (const FishRecord& one : population.slots) {
    if (!one.IsEmpty()) ++fish[one.species];
  }
  Expect(fish == expected.fish, "every species is stocked to its target, as slots and cells allow");
  // Names from the file never break a line, so a warning is a line that begins so.
  constexpr std::string_view kWarningLine = "\r\n    Warning: no cell of lake ";
  int warnings = 0;
  for (std::size_t at = output.find(kWarningLine); at != std::string::npos; at = output.find(kWarningLine, at + 1)) ++warnings;
  Expect(warnings == expected.warnings, "a warning names every species no cell takes");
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
  // The fish file as the lake job finds it: nothing when a folder stands in its place.
  const FileBytes fishFile = (input.settings & 16) != 0 ? std::nullopt : input.files[1];
  if ((input.settings & 16) != 0) {
    std::filesystem::create_directory(root / fishFileName);
  } else if (fishFile) {
    WriteFile(root / fishFileName, *fishFile);
  }

  GameDirectory directory(root);
  std::ostringstream output;
  // The console as a terminal gets it: the game's own lines, ended by CR LF, which the
  // warnings are counted by (off a terminal each line ends with a bare line feed).
  LineConsole console(output, true);
  Random random(input.settings);
  MaintenanceRun run{directory, console, random, GameDate{2026, 12, 5, 6}, static_cast<std::uint8_t>(1 + input.settings % 3)};
  FishPopulation population;
  bool runGoesOn = false;
  try {
    runGoesOn = MaintainLake(run, kLakeMapName, population);
  } catch (const IoError& error) {
    // The standard error report ends the run: a fish file too short for its record, or a
    // folder under its name, which cannot be replaced.
    const bool shortFishFile = error.Code() == kErrorShortRead && fishFile && fishFile->size() < kFishPopulationSize;
    Expect(shortFishFile || (input.settings & 16) != 0, "a lake job fails only on a fish file it cannot use");
    return 0;
  }
  Expect(!HoldsControlBytes(output.str()), "the console shows no control bytes");
  if (!runGoesOn) {
    Expect(!input.files[0], "only a missing lake map cannot be opened");
    Expect(FishFileUntouched(root, fishFileName, fishFile), "a lake that cannot be opened keeps its fish file");
  } else if (!input.files[0] || input.files[0]->size() < kLakeMapRecordSize) {
    Expect(input.files[0].has_value(), "a missing lake map ends the run");
    Expect(output.str().find("Skipped: ") != std::string::npos, "a short lake map is skipped, and says so");
    Expect(FishFileUntouched(root, fishFileName, fishFile), "a skipped lake keeps its fish file");
  } else {
    CheckFishFile(directory);
    const LakeMapRecord lake =
        LakeMapRecord::Decode(GameDirectory::ToRecord<kLakeMapRecordSize>(*input.files[0], kLakeMapName));
    CheckStock(directory, ExpectedStock(lake, fishFile), output.str());
  }
  return 0;
}
