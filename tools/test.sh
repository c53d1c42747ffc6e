#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test (unit tests and play scripts), checks that the program also builds with Clang and
# libc++, gives the script and store readers a short run under libFuzzer, then builds the web page
# and plays it in chromium, firefox-esr and WebKitGTK (tools/web.sh, tests/web/).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSALADBAR_SANITIZE=ON >/dev/null
cmake --build build/test
(cd build/test && ctest --output-on-failure -j "$(nproc)")
tools/clang-build.sh

cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build/fuzz
mkdir -p build/fuzz/corpus/script build/fuzz/corpus/prefs
build/fuzz/script_fuzz -max_total_time=20 build/fuzz/corpus/script tests/scripts
build/fuzz/prefs_fuzz -max_total_time=10 build/fuzz/corpus/prefs fuzz/seeds/prefs

# The web page, from the same baked assets and native program.
export SALADBAR_NATIVE_BUILD=build/test
tools/web.sh
npm ci --no-audit --no-fund --loglevel=error
npm test
