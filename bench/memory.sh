#!/usr/bin/env bash
# Peak memory of a drawn 20 s run (the game's summary, `peak_rss_mb`) against
# the smallest SDL2 + GL ES 3.0 program drawing 1200 frames
# (bench_minimal_gl), in one sitting: the two take turns, RUNS times each (3
# unless told), on the same two cores.
#   bench/memory.sh [build dir]
# Prints min/median/max of each in MB, and the ratio of the medians.
source "$(dirname "$0")/in_turns.sh"
in_turns_begin 3 "$@"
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
in_turns_report "peak_rss_mb (game, drawn 20 s run)" "peak_rss_mb (minimal GL program)" 3
