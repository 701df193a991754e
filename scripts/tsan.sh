#!/usr/bin/env bash
# Builds the thread-sanitizer configuration and runs the tests labelled tsan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=build/tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELO_TSAN=ON -DKELO_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)"
cd "$build"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1${TSAN_OPTIONS:+ $TSAN_OPTIONS}" \
  ctest --output-on-failure -L tsan --timeout 600
