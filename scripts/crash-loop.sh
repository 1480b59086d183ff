#!/usr/bin/env bash
# Kills the headless autopilot with SIGKILL at random moments, N times over one
# data folder, and after each kill checks that the store passes SQLite's
# integrity check, that nothing was set aside, and that no saved total went
# down. On demand only, not in CI.
#   scripts/crash-loop.sh [N]        (default 200)
# BUILD_DIR overrides the build folder (default build). Needs sqlite3 and jq.
set -euo pipefail

rounds="${1:-200}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${BUILD_DIR:-$root/build}/app/game/pedalosaur"
[ -x "$game" ] || { echo "crash-loop.sh: no game at $game; build first" >&2; exit 2; }
data="$(mktemp -d "${TMPDIR:-/tmp}/crash-loop-XXXXXX")"
trap 'rm -rf "$data"' EXIT

totals='[.saved.TotalRuns, .saved.TotalDistance, .saved.TotalCoins, .saved.FurthestDistance, .saved.MostCoins, .saved.BestScore] | @tsv'
names=(TotalRuns TotalDistance TotalCoins FurthestDistance MostCoins BestScore)
previous=(0 0 0 0 0 0)
failures=0
for ((round = 1; round <= rounds; ++round)); do
  "$game" --headless --autopilot --seconds 20000 --seed "$round" --data-dir "$data" >/dev/null 2>&1 &
  pid=$!
  # 0.05 to 1.5 seconds: most kills land in play, some during start-up.
  sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.05 + (r % 1450) / 1000 }')"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true

  problem=""
  check="$(sqlite3 "$data/settings.db" 'PRAGMA integrity_check' 2>&1 || true)"
  [ "$check" = "ok" ] || problem="integrity check: $check"
  if compgen -G "$data/settings.db.corrupt-*" >/dev/null; then problem="${problem:+$problem; }the store was set aside"; fi
  # The game's own reading of what the file holds, one frame long.
  summary="$("$game" --headless --frames 1 --data-dir "$data" --summary - 2>/dev/null || true)"
  if ! read -r -a now < <(jq -r "$totals" <<<"$summary" 2>/dev/null); then
    problem="${problem:+$problem; }the game could not read the store"
    now=("${previous[@]}")
  fi
  for i in "${!names[@]}"; do
    if awk -v a="${now[$i]}" -v b="${previous[$i]}" 'BEGIN { exit !(a < b) }'; then
      problem="${problem:+$problem; }${names[$i]} went down from ${previous[$i]} to ${now[$i]}"
    fi
  done
  previous=("${now[@]}")
  if [ -n "$problem" ]; then
    failures=$((failures + 1))
    echo "round $round: $problem"
  fi
done
echo "$rounds kills, $failures failures; saved at the end: TotalRuns ${previous[0]}, TotalDistance ${previous[1]}"
[ "$failures" -eq 0 ]
