// One lake's turn without its file access: the population check with its top-up, and the
// three movement passes, on a sample lake.
#include <benchmark/benchmark.h>

#include <sstream>

#include "common/cover_rating.h"
#include "nightmaint/movement.h"
#include "nightmaint/population.h"

namespace mirelund {
namespace {

// A lake with depth changes, weed beds and timber, as the sample lakes have.
LakeMapRecord SampleLake() {
  LakeMapRecord lake = LakeMapRecord::NewLake();
  for (int row = 2; row <= 29; ++row) {
    for (int column = 2; column <= 39; ++column) {
      const unsigned depth = static_cast<unsigned>(std::min(std::min(row - 1, 30 - row), std::min(column - 1, 40 - column))) / 2;
      const unsigned cover = (row * 7 + column * 3) % 11 == 0 ? 2 : (row * 5 + column) % 13 == 0 ? 3 : 0;
      lake.CellAt(row, column) = MakeCell(std::min(depth, 7u), cover, cover, 0);
    }
  }
  ComputeCoverRatings(lake);
  return lake;
}

void BM_RestockEmptyLake(benchmark::State& state) {
  const LakeMapRecord lake = SampleLake();
  Random random(1);
  for (auto _ : state) {
    FishPopulation population;
    PopulationCheck check(population, lake, random);
    check.KeepSurvivors();
    check.Restock(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(population);
  }
}
BENCHMARK(BM_RestockEmptyLake)->Arg(1)->Arg(3)->Arg(8);

void BM_MoveFish(benchmark::State& state) {
  const LakeMapRecord lake = SampleLake();
  Random random(2);
  FishPopulation stocked;
  PopulationCheck(stocked, lake, random).Restock(3);
  std::ostringstream sink;
  LineConsole console(sink, false);
  for (auto _ : state) {
    FishPopulation population = stocked;
    FishMovement(population, lake, static_cast<std::uint8_t>(state.range(0)), random).MoveFish(console);
    benchmark::DoNotOptimize(population);
    sink.str({});
  }
}
BENCHMARK(BM_MoveFish)->Arg(1)->Arg(2)->Arg(3);

}  // namespace
}  // namespace mirelund

BENCHMARK_MAIN();
