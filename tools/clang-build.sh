#!/usr/bin/env bash
# Builds the program with clang 14 against LLVM's libc++, warnings as errors, into build/clang: the
# second compiler and standard library the code must build with (tools/test.sh builds with GCC and
# libstdc++). No tests or benchmarks: Debian's GTest and Google Benchmark are built for libstdc++.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh
cmake -S . -B build/clang -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
    -DSALADBAR_LIBCXX=ON -DSALADBAR_TESTS=OFF -DSALADBAR_BENCH=OFF >/dev/null
cmake --build build/clang -j4 --target saladbar
