#!/usr/bin/env bash
# The menu monkey's full count: seeded sequences of random presses, back and
# main keys and focus changes over every screen, checked as they go.
#   scripts/menu-monkey.sh [sequences]    (default 10000)
# Prints the figures (sequences, presses, violations, ...) and exits non-zero
# on any violation. BUILD_DIR overrides the build folder (default build).
set -euo pipefail

sequences="${1:-10000}"
case "$sequences" in
  '' | *[!0-9]*) echo "menu-monkey.sh: '$sequences' is not a number of sequences" >&2; exit 2 ;;
esac
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
tests="$build/tests/pedalosaur_tests"
[ -x "$tests" ] || { echo "menu-monkey.sh: build the tests first ($tests)" >&2; exit 2; }
PEDALOSAUR_MENU_MONKEY="$sequences" "$tests" --gtest_filter='MenuMonkeyTest.*' --gtest_brief=1
