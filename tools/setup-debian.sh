#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, run and test, if any are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libbox2d-dev libcli11-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev libpng-dev zlib1g-dev
  libespeak-ng-dev espeak-ng-data libvorbis-dev
  fonts-noto-color-emoji fonts-comic-neue fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool
  clang-14 libclang-rt-14-dev libc++-14-dev libc++abi-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
