// The fish file: decoded, encoded again, and its survivors kept on a lake of open water.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/game_directory.h"
#include "common/fish.h"
#include "common/lake_map.h"
#include "common/random.h"
#include "fuzz/fuzz_support.h"
#include "nightmaint/population.h"

// Any input of at least kFishPopulationSize bytes is taken as a fish file; only a shorter one may
// be refused, and then only with kErrorShortRead.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirelund;
  using namespace mirelund::fuzz;
  const std::vector<std::uint8_t> bytes(data, data + size);
  FishPopulationBytes record{};
  try {
    record = GameDirectory::ToRecord<kFishPopulationSize>(bytes, "FISHDAT.FUZ");
  } catch (const IoError& error) {
    Expect(size < kFishPopulationSize && error.Code() == kErrorShortRead, "only a short fish file is refused");
    return 0;
  }
  const FishPopulation read = FishPopulation::Decode(record);
  Expect(read.Encode() == record, "a fish file read and written back is byte-identical");

  // Built once and shared by every input, so each input's survivors are judged against the same
  // lake.
  static const LakeMapRecord lake = LakeMapRecord::NewLake();
  FishPopulation population = read;
  // A fixed seed makes each input's check repeat the same way when it is run again.
  Random random(1);
  PopulationCheck check(population, lake, random);
  const int gone = check.KeepSurvivors();
  // KeepSurvivors returns how many fish it removed. The survivors are expected to fill the slots
  // from the first, so with 3 survivors NextSlot() must be 4.
  const int survivors = kFishSlots - gone;
  Expect(survivors >= 0 && survivors == check.NextSlot() - 1, "the survivors fill the slots before the next one");
  // The survivors are the live fish of the file, in their order.
  int slot = 0;
  for (const FishRecord& fish : read.slots) {
    if (!IsLiveFish(fish, lake)) continue;
    // `slot` counts the live fish of the unchanged copy `read`, so each must stand at that index
    // in `population`.
    Expect(population.slots[static_cast<std::size_t>(slot++)] == fish, "a survivor keeps its place in the order");
  }
  // Together with the count above, no fish that IsLiveFish rejects may be kept.
  Expect(slot == survivors, "every live fish survives");
  return 0;
}
