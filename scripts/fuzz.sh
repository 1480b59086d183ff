#!/usr/bin/env bash
# Builds the level-data fuzzer with clang in its own build folder and runs it.
#   scripts/fuzz.sh [seconds]      (default 60)
# Exits non-zero when the fuzzer finds something; the input that did it is
# left in <build>/artifacts. FUZZ_BUILD_DIR overrides the build folder.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEDALOSAUR_FUZZ=ON \
  -DPEDALOSAUR_TESTS=OFF -DPEDALOSAUR_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_level_data

# The working corpus collects what the fuzzer finds; the seeds are the
# shipped level data, the test fixtures and the hand-made seeds, alone and
# as tile/segment pairs joined by a NUL byte.
corpus="$build/fuzz-corpus"
seeds="$build/fuzz-seeds"
mkdir -p "$corpus" "$build/artifacts"
rm -rf "$seeds"
mkdir -p "$seeds"
shopt -s nullglob
for dir in "$root/assets/Resources/JSON/LevelData" "$root/tests/fixtures/LevelData/JSON/LevelData" \
           "$root/fuzz/seeds"; do
  for f in "$dir"/*.json; do cp "$f" "$seeds/$(basename "$dir")-$(basename "$f")"; done
done
pair() {
  if [ -f "$1" ] && [ -f "$2" ]; then
    { cat "$1"; printf '\0'; cat "$2"; } >"$seeds/pair-$3"
  fi
}
pair "$root/assets/Resources/JSON/LevelData/ServerData_tiles.json" \
     "$root/assets/Resources/JSON/LevelData/ServerData_segments.json" shipped
pair "$root/tests/fixtures/LevelData/JSON/LevelData/Fixture_tiles.json" \
     "$root/tests/fixtures/LevelData/JSON/LevelData/Fixture_segments.json" fixture
pair "$root/fuzz/seeds/all_names_tiles.json" "$root/fuzz/seeds/all_names_segments.json" names

# The shipped files are larger than libFuzzer's default input limit.
largest=$(find "$seeds" -type f -printf '%s\n' | sort -n | tail -n 1)
max_len=$(( ${largest:-0} + 1024 ))

"$build/fuzz/fuzz_level_data" "$corpus" "$seeds" \
  -dict="$root/fuzz/level_data.dict" \
  -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/artifacts/" -print_final_stats=1
