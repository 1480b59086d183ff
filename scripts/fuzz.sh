#!/usr/bin/env bash
# Builds a fuzzer with clang in its own build folder and runs it.
#   scripts/fuzz.sh [seconds] [level_data|input_script|replay_file]    (default 60, level_data)
# Exits non-zero when the fuzzer finds something; the input that did it is
# left in <build>/artifacts. FUZZ_BUILD_DIR overrides the build folder.
set -euo pipefail

seconds="${1:-60}"
target="${2:-level_data}"
case "$target" in
  level_data | input_script | replay_file) ;;
  *) echo "fuzz.sh: unknown target '$target' (level_data, input_script or replay_file)" >&2; exit 2 ;;
esac
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEDALOSAUR_FUZZ=ON \
  -DPEDALOSAUR_TESTS=OFF -DPEDALOSAUR_BENCH=OFF >/dev/null
cmake --build "$build" --target "fuzz_$target"
mkdir -p "$build/artifacts"

if [ "$target" = input_script ]; then
  corpus="$build/fuzz-corpus-input"
  mkdir -p "$corpus"
  "$build/fuzz/fuzz_input_script" "$corpus" "$root/fuzz/seeds/input" \
    -dict="$root/fuzz/input_script.dict" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/artifacts/input-" -print_final_stats=1
  exit
fi

if [ "$target" = replay_file ]; then
  corpus="$build/fuzz-corpus-replay"
  mkdir -p "$corpus"
  "$build/fuzz/fuzz_replay_file" "$corpus" "$root/fuzz/seeds/replay" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/artifacts/replay-" -print_final_stats=1
  exit
fi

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
