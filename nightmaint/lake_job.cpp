/*
 * Runs one lake's daily turn and writes its line in the run's table. MaintainLake reads the map
 * and stops the run when it cannot be opened, or skips a short map while the run goes on. For a
 * whole map it prints the lake's name, reloads its fish file or starts an empty table, then keeps
 * survivors, restocks, moves the fish and saves the file. Warnings about species that could not be
 * stocked come only after the Finished text. `population` is the caller's one table.
 */
#include "nightmaint/lake_job.h"

#include "common/file_replacement.h"
#include "common/lake_files.h"
#include "common/species.h"
#include "nightmaint/movement.h"
#include "nightmaint/population.h"

namespace mirelund {

namespace {

// The column where the survivor count or "Restocking" starts, so these line up under each other.
constexpr int kFishCountColumn = 60;

// A shortfall means the lake had no cell its species accepts, so the missing fish stay unstocked.
void WriteShortfall(LineConsole& console, const LakeMapRecord& lake, const std::string& lakeMapFileName,
                    const PopulationCheck::Shortfall& shortfall) {
  console.Write("    Warning: no cell of lake ");
  console.WriteCp437(lake.lakeName.Text());
  console.Write(" (");
  console.WriteCp437(lakeMapFileName);
  console.Write(") takes " + std::string(kBulletinSpeciesNames[shortfall.species]) + "; " +
                std::to_string(shortfall.missing) + " fish could not be stocked");
  console.WriteLine();
}

}  // namespace

void SaveFishFile(MaintenanceRun& run, const std::string& fishFileName, const FishPopulation& population) {
  run.console.WriteStatus("    Saving Lake     ");
  run.console.Flush();
  // Every lake's fish file is rewritten each day: waiting for the disk on each would triple
  // the run's time, and the rename alone already keeps a crashed run from leaving half a file.
  Replace(run.directory, fishFileName, population.Encode(), Durability::RenameOnly);
}

bool MaintainLake(MaintenanceRun& run, const std::string& lakeMapFileName, FishPopulation& population) {
  LineConsole& console = run.console;
  // Read is given the expected size; no bytes means the file could not be opened, fewer bytes
  // means a short file.
  const std::optional<std::vector<std::uint8_t>> mapBytes = run.directory.Read(lakeMapFileName, kLakeMapRecordSize).bytes;
  if (!mapBytes) {
    console.Write("Error in opening ");
    console.WriteCp437(lakeMapFileName);
    console.WriteLine();
    return false;
  }
  if (mapBytes->size() < kLakeMapRecordSize) {
    // A broken map is passed over; its fish file stays as it was.
    console.Write("    Skipped: ");
    console.WriteCp437(lakeMapFileName);
    console.WriteLine(" is not a whole lake map (" + std::to_string(mapBytes->size()) + " of " +
                      std::to_string(kLakeMapRecordSize) + " bytes)");
    return true;
  }
  const LakeMapRecord lake =
      LakeMapRecord::Decode(GameDirectory::ToRecord<kLakeMapRecordSize>(*mapBytes, lakeMapFileName));

  console.Write("    Population Check             ");
  console.WriteCp437(lake.lakeName.Text());
  while (console.Column() < kFishCountColumn) console.Write(" ");

  const std::string fishFileName = FishFileNameFor(lakeMapFileName);
  PopulationCheck check(population, lake, run.random);
  const FileRead fishFile = run.directory.Read(fishFileName, kFishPopulationSize);
  // With no fish file the table starts empty, no survivor count is shown, and Restock below fills
  // it.
  if (!fishFile.bytes) {
    console.WriteStatus("    Restocking");
    population = FishPopulation{};
  } else {
    population = FishPopulation::Decode(fishFile.Record<kFishPopulationSize>());
    const int gone = check.KeepSurvivors();
    console.WriteStatus("    " + std::to_string(gone));
  }
  // Restock runs on either branch, after the survivors were kept from a file that existed.
  const auto shortfalls = check.Restock(lake.lakeType);

  console.WriteStatus("    Fish Movement   ");
  FishMovement(population, lake, run.weather, run.random).MoveFish(console);

  // The file is saved before "Finished" is shown, so a failing save leaves the line unfinished.
  SaveFishFile(run, fishFileName, population);
  console.WriteLine("    Finished        ");
  // Warnings come after the table line so that line stays whole on the console.
  for (const auto& shortfall : shortfalls) WriteShortfall(console, lake, lakeMapFileName, shortfall);
  console.Flush();
  return true;
}

}  // namespace mirelund
