#!/usr/bin/env bash
# Builds the game for the browser into <build dir>/app/web (build-web/ unless
# given): pedalosaur.html, .js, .wasm and .data, the service worker, the
# manifest, icons and page font, each with a precompressed .gz (and .br when
# Debian's brotli is installed), and prints the gzipped download against its
# 1.5 MB budget. With --smoke, then plays the page in headless Chromium
# (tests/web/suite.mjs) and leaves its pictures in <build dir>/web-smoke.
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
for f in pedalosaur.html pedalosaur.js pedalosaur.wasm pedalosaur.data sw.js manifest.webmanifest \
  icon-192.png icon-512.png page-font.otf; do
  [ -f "$site/$f" ] || continue
  raw=$(stat -c %s "$site/$f")
  packed=$(stat -c %s "$site/$f.gz")
  total=$((total + packed))
  brotli=""
  if [ -f "$site/$f.br" ]; then brotli=$(printf ', %9d brotli' "$(stat -c %s "$site/$f.br")"); fi
  printf '%-20s %9d bytes, %9d gzipped%s\n' "$f" "$raw" "$packed" "$brotli"
done
budget=$((1536 * 1024))
printf 'download             %9d bytes gzipped, budget %d\n' "$total" "$budget"
if [ "$total" -gt "$budget" ]; then
  echo "over the web download budget" >&2
  exit 1
fi

if [ "$smoke" = 1 ]; then
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
  node "$root/tests/web/suite.mjs" "$build" "$build/web-smoke"
fi
