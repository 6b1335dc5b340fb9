#!/usr/bin/env bash
# Times the whole maintenance run on 20 lakes against a plain copy of the same directory,
# whole processes, and prints the medians and their ratio.
# Usage: bench/nightmaint_vs_copy.sh [BIN_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
bin_dir=$(cd "${1:-build/bin}" && pwd)
runs=${2:-31}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 20 lakes, each with a fish file from an earlier run, as on a live board.
mkdir "$work/game"
lakes=(examples/game/LAKEMAP.*)
for i in $(seq 0 19); do
  cp "${lakes[$((i % ${#lakes[@]}))]}" "$work/game/LAKEMAP.L$(printf %02d "$i")"
done
(cd "$work/game" && "$bin_dir/nightmaint" >/dev/null)

median_ms() {  # median_ms COMMAND...: the median wall time of RUNS runs, in milliseconds
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v n="$runs" 'NR == int((n + 1) / 2) { printf "%.3f", $1 / 1000 }'
}

copy_game() { rm -rf "$work/copy" && cp -r "$work/game" "$work/copy"; }
maintain() { cd "$work/game" && "$bin_dir/nightmaint"; }

copy_ms=$(median_ms copy_game)
run_ms=$(median_ms maintain)
echo "plain copy of the 20-lake directory: median ${copy_ms} ms over $runs runs"
echo "nightmaint on the 20-lake directory:  median ${run_ms} ms over $runs runs"
awk -v r="$run_ms" -v c="$copy_ms" 'BEGIN { printf "ratio: %.2f (target: at most 3)\n", r / c }'
