#!/usr/bin/env bash
# Start-up to a playable main menu (the game's drawn run, `startup_ms`)
# against the first frame of the smallest SDL2 + GL ES 3.0 program
# (bench_minimal_gl), measured in one sitting: the two take turns, RUNS
# times each (5 unless told), so that a busy machine weighs on both alike.
#   LP_NUM_THREADS=2 taskset -c 0,1 bench/startup.sh [build dir]
# Prints min/median/max of each in ms, and the ratio of the medians.
source "$(dirname "$0")/in_turns.sh"
in_turns_begin 5 "$@"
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
in_turns_report "startup_ms (game, to a playable menu)" "first_frame_ms (minimal GL program)" 2
