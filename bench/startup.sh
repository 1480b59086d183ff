#!/usr/bin/env bash
# Start-up to a playable main menu (the game's drawn run, `startup_ms`)
# against the first frame of the smallest SDL2 + GL ES 3.0 program
# (bench_minimal_gl), measured in one sitting: the two take turns, RUNS
# times each (5 unless told), so that a busy machine weighs on both alike.
#   LP_NUM_THREADS=2 taskset -c 0,1 bench/startup.sh [build dir]
# Prints min/median/max of each in ms, and the ratio of the medians.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${RUNS:-5}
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
  # A picture run: the game's own drawn frames, no display needed; one
  # second reaches the menu.
  "$game" --seconds 1 --data-dir "$data" --screenshot "$data/shot.png" --summary "$data/summary.json" \
    2>/dev/null
  python3 -c '
import json, sys
ms = json.load(open(sys.argv[1]))["render"]["startup_ms"]
sys.exit("the game drew no playable menu") if ms is None else print(ms)' "$data/summary.json" >>"$scratch/game"
  "$minimal" 1 | python3 -c 'import json, sys; print(json.load(sys.stdin)["first_frame_ms"])' \
    >>"$scratch/minimal"
done

python3 - "$scratch/game" "$scratch/minimal" <<'PY'
import statistics
import sys

def figures(path):
    values = [float(v) for v in open(path).read().split()]
    if not values:
        sys.exit(f"no figure from {path}")
    return min(values), statistics.median(values), max(values)

game = figures(sys.argv[1])
minimal = figures(sys.argv[2])
print(f"startup_ms (game, to a playable menu)  min {game[0]:.1f}  median {game[1]:.1f}  max {game[2]:.1f}")
print(f"first_frame_ms (minimal GL program)    min {minimal[0]:.1f}  median {minimal[1]:.1f}  max {minimal[2]:.1f}")
print(f"ratio of the medians {game[1] / minimal[1]:.2f}")
PY
