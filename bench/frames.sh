#!/usr/bin/env bash
# The longest drawn frame after the first against the run's median frame,
# at 540x960 on two cores of llvmpipe: RUNS (3 unless told) drawn 3 s runs
# (the loading screen, the game scene's first frames, the menu) and 20 s
# autopilot rides.
#   bench/frames.sh [build dir]
# Every run is made twice: as the machine comes, and with the two cores kept
# awake by a spinner at idle priority on each. On a virtual machine an idle
# core can take milliseconds to wake: the rasteriser thread woken on it then
# joins the frame late or not at all, and that frame takes twice as long,
# whatever it draws. The spinners run only when nothing else wants the core,
# so they take no time from the game; they only keep the core from sleeping.
# CORES=a,b picks the two cores (0,1). Each line also counts the frames, of
# all the runs, longer than twice their run's median.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${RUNS:-3}
cores=${CORES:-0,1}
game="$build/app/game/pedalosaur"
if [ ! -x "$game" ]; then
  echo "no $game: build first" >&2
  exit 1
fi

scratch=$(mktemp -d)
spinners=()
stop_spinners() {
  for pid in "${spinners[@]}"; do kill "$pid" 2>/dev/null || true; done
  spinners=()
}
trap 'stop_spinners; rm -rf "$scratch"' EXIT

measure() {  # mode
  for kind in "3 s:--seconds 3" "20 s autopilot:--seconds 20 --autopilot"; do
    : >"$scratch/figures"
    for ((seed = 1; seed <= runs; ++seed)); do
      data="$scratch/data-$1-$seed"
      mkdir -p "$data"
      # shellcheck disable=SC2086
      PEDALOSAUR_FRAME_LOG=1 LP_NUM_THREADS=2 taskset -c "$cores" "$game" ${kind#*:} --seed "$seed" \
        --data-dir "$data" --screenshot "$data/shot.png" --summary "$data/summary.json" 2>"$data/frames.log"
      python3 -c '
import json, sys
r = json.load(open(sys.argv[1]))["render"]
median = 1000.0 / r["fps_median"]
frames = [float(line.split()[3]) for line in open(sys.argv[2]) if line.startswith("frame ")]
print(r["frame_ms_max_after_first"], median, sum(ms > 2 * median for ms in frames), len(frames))' \
        "$data/summary.json" "$data/frames.log" >>"$scratch/figures"
    done
    python3 - "$1" "${kind%%:*}" "$scratch/figures" <<'PY'
import statistics
import sys

rows = [tuple(map(float, line.split())) for line in open(sys.argv[3])]
def spread(values):
    return f"{min(values):.1f} / {statistics.median(values):.1f} / {max(values):.1f}"
longest = [r[0] for r in rows]
median = [r[1] for r in rows]
ratio = [r[0] / r[1] for r in rows]
over = sum(int(r[2]) for r in rows)
frames = sum(int(r[3]) for r in rows)
print(f"{sys.argv[1]:<12} {sys.argv[2]:<15} longest after the first {spread(longest)} ms, "
      f"median {spread(median)} ms, ratio {min(ratio):.2f} / {statistics.median(ratio):.2f} / {max(ratio):.2f}, "
      f"{over} of {frames} frames over twice the median")
PY
  done
}

measure "as it comes"
for core in ${cores//,/ }; do
  taskset -c "$core" chrt -i 0 sh -c 'while :; do :; done' &
  spinners+=("$!")
done
measure "cores awake"
stop_spinners
