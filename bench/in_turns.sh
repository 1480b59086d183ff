# Sourced by the benchmarks that measure the game against the smallest
# SDL2 + GL ES 3.0 program (bench_minimal_gl) in one sitting, the two taking
# turns so that a busy machine weighs on both alike. After `in_turns_begin
# [build dir]`: $game, $minimal, $runs (RUNS, else the default given) and a
# $scratch folder with empty $scratch/game and $scratch/minimal for one
# figure a line each; `in_turns_report` prints min/median/max of each and
# the ratio of the medians.
set -euo pipefail

in_turns_begin() {  # default_runs [build dir]
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  local build=${2:-$root/build}
  runs=${RUNS:-$1}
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
}

in_turns_report() {  # game_label minimal_label ratio_digits
  python3 - "$scratch/game" "$scratch/minimal" "$1" "$2" "$3" <<'PY'
import statistics
import sys

def figures(path):
    values = [float(v) for v in open(path).read().split()]
    if not values:
        sys.exit(f"no figure from {path}")
    return min(values), statistics.median(values), max(values)

game = figures(sys.argv[1])
minimal = figures(sys.argv[2])
for label, (low, mid, high) in ((sys.argv[3], game), (sys.argv[4], minimal)):
    print(f"{label:<39} min {low:.1f}  median {mid:.1f}  max {high:.1f}")
print(f"ratio of the medians {game[1] / minimal[1]:.{int(sys.argv[5])}f}")
PY
}
