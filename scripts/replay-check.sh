#!/usr/bin/env bash
# Records runs and replays every one natively: five seeds, each with the
# autopilot, the README's tutorial script and two hand-made scripts, on a
# fresh data folder each. Any replay that is refused or diverges fails it.
#   scripts/replay-check.sh [GAME] [EXTRA.pdr...]
# GAME defaults to build/app/game/pedalosaur; EXTRA files (a run recorded in
# the browser) are replayed too. An EXTRA with a JSON beside it (X.pdr and
# X.json: {"date": "YYYY-MM-DD", "score": N}, the score the game over showed)
# is that day's ride: replayed with --daily, it must reach that score. With
# REPLAY_KEEP=DIR the recorded runs are copied there (for the web build to
# replay them).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$root/build/app/game/pedalosaur}"
shift || true
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The README's tutorial script: taps play and swipes through the tutorial.
awk 'BEGIN{print "0.8 press TapToPlay"; split("left right up",d); for(i=0;i<60;i++) printf "%.1f swipe %s\n", 1.5+i*0.5, d[i%3+1]}' \
  >"$work/tutorial.txt"
# Weaving: lanes and jumps at an uneven beat, a pause and a resume between.
cat >"$work/weave.txt" <<'SCRIPT'
0.8 press TapToPlay
2.0 swipe left
+0.7 swipe up
+0.4 swipe right
+0.9 swipe right
+0.3 swipe up
+1.1 swipe left
+0.6 key Pause
+1.5 press ResumeButton
+0.8 swipe up
+0.5 swipe left
+0.5 swipe right
+0.7 swipe up
SCRIPT
# Taps and raw touches: a slow drag, a tap mid-run, the keys' swipes.
cat >"$work/touches.txt" <<'SCRIPT'
0.8 press TapToPlay
2.5 touch down 0 270 400
+0.05 touch move 0 270 500
+0.05 touch move 0 270 640
+0.05 touch up 0 270 700
+1.0 tap 100 300
+0.8 key LeftArrow
+0.9 key RightArrow
+0.7 key Space
+1.2 mouse drag 300 500 100 500
+1.0 key UpArrow
SCRIPT

recorded=0
replayed=0
failed=0
replay() {
  replayed=$((replayed + 1))
  if ! "$game" replay "$1"; then
    echo "replay-check: $2 did not replay cleanly" >&2
    failed=1
  fi
}
for seed in 1 2 3 4 5; do
  for kind in autopilot tutorial weave touches; do
    dir="$work/$seed-$kind"
    if [ "$kind" = autopilot ]; then
      # Long enough for runs after a game over (play again) and revives.
      args=(--autopilot --seconds 400)
    else
      args=(--input "$work/$kind.txt" --seconds 45)
    fi
    "$game" --headless --seed "$seed" "${args[@]}" --data-dir "$dir" >/dev/null 2>&1 || {
      echo "replay-check: seed $seed $kind: the game failed" >&2
      failed=1
      continue
    }
    shopt -s nullglob
    runs=("$dir"/replays/run-*.pdr)
    shopt -u nullglob
    if [ "${#runs[@]}" -eq 0 ]; then
      echo "replay-check: seed $seed $kind: no run was recorded" >&2
      failed=1
    fi
    for run in "${runs[@]}"; do
      recorded=$((recorded + 1))
      if [ -n "${REPLAY_KEEP:-}" ]; then
        mkdir -p "$REPLAY_KEEP"
        cp "$run" "$REPLAY_KEEP/$seed-$kind-$(basename "$run")"
      fi
      replay "$run" "seed $seed $kind $(basename "$run")"
    done
  done
done
# A daily ride: that day's seed, and the score the recording platform showed
# (whole points; the summary rounds, the game over drops the fraction).
replay_daily() {
  replayed=$((replayed + 1))
  local day score summary="$work/daily-summary.json"
  day=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["date"])' "$2")
  score=$(python3 -c 'import json,sys; print(int(json.load(open(sys.argv[1]))["score"]))' "$2")
  if ! "$game" replay "$1" --daily "$day" --summary "$summary"; then
    echo "replay-check: $1 did not replay cleanly as the daily ride of $day" >&2
    failed=1
    return
  fi
  if ! python3 -c 'import json,sys
s = json.load(open(sys.argv[1]))["rides"][-1]["score"]
sys.exit(0 if int(sys.argv[2]) <= s <= int(sys.argv[2]) + 1 else 1)' "$summary" "$score"; then
    echo "replay-check: $1 replays to another score than the $score recorded on $day" >&2
    failed=1
  fi
}
for extra in "$@"; do
  if [ -f "${extra%.pdr}.json" ]; then
    replay_daily "$extra" "${extra%.pdr}.json"
  else
    replay "$extra" "$extra"
  fi
done
echo "replay-check: $recorded runs recorded, $replayed replayed, $([ "$failed" = 0 ] && echo 0 || echo some) divergences"
exit "$failed"
