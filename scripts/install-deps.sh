#!/usr/bin/env bash
# Installs the Debian packages the game builds, tests and runs with, but only
# those that are missing, so a second call does nothing. Non-interactive.
# With --web, also the browser build's toolchain and the browser its smoke
# test drives (about 1 GB together, so only when asked).
set -euo pipefail

packages=(
  cmake g++ clang-14 libclang-rt-14-dev pkg-config ninja-build
  libsdl2-dev libepoxy-dev libopenal-dev libglm-dev nlohmann-json3-dev
  libfmt-dev libsqlite3-dev libstb-dev libcli11-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libbullet-dev
  fonts-cherrybomb fonts-dosis fonts-noto-core
  xvfb libgl1-mesa-dri
  # EGL for SDL's offscreen driver: pictures and render tests without a display.
  libegl-mesa0
)

if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten chromium brotli)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
