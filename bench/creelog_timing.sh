#!/usr/bin/env bash
# Times a whole creelog run against the cost of starting the same program: the usage
# screen (one argument) starts the process and writes its lines but reads and writes no
# file, so the difference is what reading the data files and writing both bulletins cost.
# Uses hyperfine when it is installed (and NO_HYPERFINE is unset), a plain loop otherwise.
#
#   bench/creelog_timing.sh [build folder]     (default: build)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$source_dir/build}" && pwd)
creelog=$build_dir/bin/creelog
generator=$build_dir/bin/make_sample_scores
runs=${RUNS:-300}

dir=$(mktemp -d "${TMPDIR:-/tmp}/creelog-timing.XXXXXX")
trap 'rm -rf "$dir"' EXIT
"$generator" "$dir/score.dat"
head -c 180 /dev/zero >"$dir/tourment.dat"
cd "$dir"

if [ -z "${NO_HYPERFINE:-}" ] && command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 20 --runs "$runs" \
    --command-name "process start (usage screen)" "$creelog one" \
    --command-name "whole run (both bulletins)" "$creelog"
  exit 0
fi

# Mean wall time in microseconds of $runs runs of the command.
mean_us() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null; done
  end=$(date +%s%N)
  echo $(((end - start) / runs / 1000))
}
"$creelog" >/dev/null  # warm the caches
start_cost=$(mean_us "$creelog" one)
run_cost=$(mean_us "$creelog")
echo "process start (usage screen): ${start_cost} us"
echo "whole run (both bulletins):   ${run_cost} us"
echo "cost beyond process start:    $((run_cost - start_cost)) us"
