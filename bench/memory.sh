#!/usr/bin/env bash
# Peak memory of a drawn 20 s run (the game's summary, `peak_rss_mb`) against
# the smallest SDL2 + GL ES 3.0 program drawing 1200 frames
# (bench_minimal_gl), in one sitting: the two take turns, RUNS times each (3
# unless told), on the same two cores.
#   bench/memory.sh [build dir]
# Prints min/median/max of each in MB, and the ratio of the medians.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${RUNS:-3}
game="$build/app/game/pedalosaur"
minimal="$build/bench/bench_minimal_gl"
for program in "$game" "$minimal"; do
  if [ ! -x "$program" ]; then
    echo "no $program: build first" >&2
    exit 1
  fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
: >"$scratch/game"
: >"$scratch/minimal"
for ((i = 0; i < runs; ++i)); do
  data="$scratch/data$i"
  mkdir -p "$data"
  LP_NUM_THREADS=2 taskset -c 0,1 "$game" --seconds 20 --seed 1 --data-dir "$data" \
    --screenshot "$data/shot.png" --summary "$data/summary.json" 2>/dev/null
  python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["render"]["peak_rss_mb"])' \
    "$data/summary.json" >>"$scratch/game"
  LP_NUM_THREADS=2 taskset -c 0,1 "$minimal" 1200 | python3 -c \
    'import json, sys; print(json.load(sys.stdin)["peak_rss_mb"])' >>"$scratch/minimal"
done

python3 - "$scratch/game" "$scratch/minimal" <<'PY'
import statistics
import sys

def figures(path):
    values = [float(v) for v in open(path).read().split()]
    return min(values), statistics.median(values), max(values)

game = figures(sys.argv[1])
minimal = figures(sys.argv[2])
print(f"peak_rss_mb (game, drawn 20 s run)     min {game[0]:.1f}  median {game[1]:.1f}  max {game[2]:.1f}")
print(f"peak_rss_mb (minimal GL program)       min {minimal[0]:.1f}  median {minimal[1]:.1f}  max {minimal[2]:.1f}")
print(f"ratio of the medians {game[1] / minimal[1]:.3f}")
PY
