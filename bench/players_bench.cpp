// The daily jobs before the lakes on player files of growing size: the player check on the
// whole file (every record read, aged and written back, with a compaction), the weekend
// roll-over (every weekly value cleared), and the three jobs as the whole run does them (the
// player file written as it is read) on a Saturday, put in place with the roll-over's
// standings, and on an ordinary day, put in place with the news; file access included.
#include <benchmark/benchmark.h>

#include <sstream>

#include "common/player.h"
#include "tests/support/temporary_directory.h"
#include "common/tournament.h"
#include "nightmaint/daily_jobs.h"

namespace mirelund {
namespace {

// A player file of `players` players; one in fifty has been away long enough to go.
std::vector<std::uint8_t> PlayerFile(std::int64_t players) {
  std::vector<PlayerRecord> records(static_cast<std::size_t>(players) + 1);
  records[0] = NewPlayerHeader(1, 1);
  for (std::size_t n = 1; n < records.size(); ++n) {
    records[n].Name.SetText("Player " + std::to_string(n));
    records[n].DaysAway = n % 50 == 0 ? 31 : static_cast<std::uint16_t>(n % 30);
    records[n].WeekTally1 = static_cast<std::uint16_t>(n);
  }
  return EncodePlayerFile(records);
}

enum class Jobs { CheckPlayers, RollOver, AllThree, OrdinaryDay };

void RunDailyJobs(benchmark::State& state, Jobs jobs) {
  TemporaryDirectory temporary;
  GameDirectory directory(temporary.Path());
  const std::vector<std::uint8_t> players = PlayerFile(state.range(0));
  const TournamentBytes tournament = TournamentTable::AllEmpty().Encode();
  std::ostringstream sink;
  LineConsole console(sink, false);
  Random random(1);
  const GameDate saturday{2026, 12, 12, 6};
  const GameDate tuesday{2026, 12, 15, 2};
  for (auto _ : state) {
    state.PauseTiming();
    temporary.WriteBytes("PLAYER.DAT", players);
    temporary.WriteBytes("TOURMENT.DAT", tournament);
    temporary.WriteFile("FISHNEWS.DAT", "New Mirelund Herald\r\n");
    sink.str("");
    MaintenanceRun run{directory, console, random, jobs == Jobs::OrdinaryDay ? tuesday : saturday, 2};
    state.ResumeTiming();
    switch (jobs) {
      case Jobs::CheckPlayers:
        CommitPlayerFile(directory, CheckWholePlayerFile(run));
        break;
      case Jobs::RollOver:
        FinishDailyJobs(run, PlayerFileUpdate(*ReadPlayerFile(directory)), {});
        break;
      case Jobs::AllThree:
      case Jobs::OrdinaryDay:
        FinishDailyJobs(run, CheckPlayers(run), [&run] { return UpdateNews(run); });
        break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_CheckPlayers(benchmark::State& state) { RunDailyJobs(state, Jobs::CheckPlayers); }
void BM_RollOverTournament(benchmark::State& state) { RunDailyJobs(state, Jobs::RollOver); }
void BM_SaturdayDailyJobs(benchmark::State& state) { RunDailyJobs(state, Jobs::AllThree); }
void BM_OrdinaryDayJobs(benchmark::State& state) { RunDailyJobs(state, Jobs::OrdinaryDay); }

BENCHMARK(BM_CheckPlayers)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_RollOverTournament)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaturdayDailyJobs)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdinaryDayJobs)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
}  // namespace mirelund

BENCHMARK_MAIN();
