#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSALADBAR_TESTS=OFF -DSALADBAR_BENCH=OFF >/dev/null
cmake --build build/release --target saladbar
exec build/release/saladbar "$@"
