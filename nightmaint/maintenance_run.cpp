#include "nightmaint/maintenance_run.h"

#include <chrono>

#include "common/file_replacement.h"
#include "common/lake_files.h"
#include "common/text_fields.h"
#include "common/update_journal.h"
#include "common/weather.h"
#include "nightmaint/daily_jobs.h"
#include "nightmaint/lake_job.h"
#include "nightmaint/news.h"

namespace mirelund {

std::vector<std::string> FindLakes(const GameDirectory& directory) { return FindLakeMapFiles(directory, kMostLakes); }

// "Forcast" is the game's own spelling, kept as callers have always seen it.
std::string DateAndForecastLine(const GameDate& date, int weather) {
  return RightAligned(TableEntry(kDayNames, date.dayOfWeek), 15) + "  " + std::string(TableEntry(kMonthNames, date.month)) +
         " " + std::to_string(date.day) + ", " + std::to_string(date.year) +
         RightAligned("Weather Forcast : ", 25) + std::string(TableEntry(kWeatherNames, static_cast<std::size_t>(weather)));
}

namespace {

void RemoveStaleScratchFilesReporting(const GameDirectory& directory, LineConsole& console,
                                      std::chrono::system_clock::time_point now) {
  for (const std::string& name : RemoveStaleScratchFiles(directory, now)) {
    console.Write("Removed ");
    console.WriteCp437(name);
    console.WriteLine(", a scratch file left by an interrupted run");
  }
}

}  // namespace

namespace {

// What killed runs left: an update of several files finished (or dropped, with a warning,
// when it cannot be finished safely) and scratch files older than an hour removed, a line
// for each; then the lakes. The clean-up and the search read the directory once between
// them. The maintenance does this first, holding the writer lock.
std::vector<std::string> TidyAndFindLakes(const GameDirectory& directory, LineConsole& console) {
  FinishInterruptedUpdateReporting(directory, console);
  const KeptListing listing(directory);
  RemoveStaleScratchFilesReporting(directory, console, std::chrono::system_clock::now());
  return FindLakes(directory);
}

}  // namespace

int RunMaintenance(GameDirectory& directory, LineConsole& console, Random& random, const GameDate& date) {
  console.ClearScreen();
  console.WriteLine("            Mirelund Daily Maintenance v2.0");
  const std::vector<std::string> lakes = TidyAndFindLakes(directory, console);
  if (lakes.empty()) {
    console.WriteLine("No Lakes in Directory - LAKEMAP.??? missing");
    return 0;
  }
  // A player or news file of a size the game never writes ends the run before it claims work.
  directory.RefuseLargerThan(kPlayerFileName, kLargestPlayerFile);
  directory.RefuseLargerThan(kNewsFileName, kLargestNewsFile);
  MaintenanceRun run{directory, console, random, date, static_cast<std::uint8_t>(random.Below(3) + 1)};
  console.WriteLine(DateAndForecastLine(date, run.weather));
  console.WriteLine();

  // PLAYER.DAT is written once, with the changes of the player check and the roll-over: with
  // the new standings on a roll-over day, else with the news.
  FinishDailyJobs(run, CheckPlayers(run), [&run] { return UpdateNews(run); });

  console.WriteLine();
  console.WriteLine("     Condition                      Lake               # of fish caught");
  console.WriteLine(" " + std::string(76, '-'));
  console.Flush();

  FishPopulation population;
  for (const std::string& lake : lakes) {
    if (!MaintainLake(run, lake, population)) return 0;
  }
  console.WriteLine();
  console.WriteLine("Lake Maintenace Complete");  // the game's own spelling, kept
  return 0;
}

}  // namespace mirelund
