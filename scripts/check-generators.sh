#!/usr/bin/env bash
# Reruns every content generator under tools/content/ and fails when the
# shipped assets differ from what they write (changed or new files), then runs
# the content validator. Run it on a clean assets/ folder: it refuses to start
# when assets/ already has changes, which it could not tell from its own.
set -euo pipefail
cd "$(dirname "$0")/.."

dirty() { [ -n "$(git status --porcelain --untracked-files=all -- assets)" ]; }
if dirty; then
  echo "check-generators: assets/ has changes already; commit or stash them first" >&2
  git status --short --untracked-files=all -- assets >&2
  exit 2
fi

shopt -s nullglob
generators=(tools/content/make_*.py)
((${#generators[@]})) || { echo "check-generators: no generators found" >&2; exit 2; }
for g in "${generators[@]}"; do
  echo "check-generators: $g"
  python3 "$g"
done

if dirty; then
  echo "check-generators: the generators no longer reproduce the shipped assets:" >&2
  git status --short --untracked-files=all -- assets >&2
  git --no-pager diff --stat -- assets >&2
  echo "check-generators: rerun the generators and commit assets/, or fix the generator" >&2
  exit 1
fi
python3 tools/content/check_content.py
