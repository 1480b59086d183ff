#!/usr/bin/env bash
# Builds the game for the browser: pedalosaur.html, .js, .wasm and .data in
# <build dir>/app/web (build-web/ unless given), and prints their gzipped
# sizes against the 3 MB download budget. With --smoke, then plays the page
# in headless Chromium (tests/web/smoke.mjs) and leaves its pictures in
# <build dir>/web-smoke.
#   scripts/build-web.sh [--smoke] [build dir]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
smoke=0
if [ "${1:-}" = "--smoke" ]; then
  smoke=1
  shift
fi
build=${1:-$root/build-web}

if ! command -v emcmake >/dev/null; then
  echo "emscripten is missing: scripts/install-deps.sh --web" >&2
  exit 1
fi
# The toolchain's optimising link runs tools that need Debian's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPEDALOSAUR_WERROR=ON
cmake --build "$build" -j"${JOBS:-2}"

site="$build/app/web"
total=0
for f in pedalosaur.html pedalosaur.js pedalosaur.wasm pedalosaur.data; do
  raw=$(stat -c %s "$site/$f")
  packed=$(gzip -9c "$site/$f" | wc -c)
  total=$((total + packed))
  printf '%-16s %9d bytes, %9d gzipped\n' "$f" "$raw" "$packed"
done
budget=$((3 * 1024 * 1024))
printf 'download         %9d bytes gzipped, budget %d\n' "$total" "$budget"
if [ "$total" -gt "$budget" ]; then
  echo "over the web download budget" >&2
  exit 1
fi

if [ "$smoke" = 1 ]; then
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
  node "$root/tests/web/smoke.mjs" "$site" "$build/web-smoke"
fi
