#!/usr/bin/env bash
# Builds the thread-sanitizer configuration and runs the tests labelled tsan.
# It builds only those tests' executables and what they load (the target
# kelo_tsan_tests), not the whole tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/stages.sh
build=build/tsan
stage_begin "build tsan"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELO_TSAN=ON -DKELO_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target kelo_tsan_tests
stage_end
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1${TSAN_OPTIONS:+ $TSAN_OPTIONS}" \
  stage "ctest tsan" ctest --test-dir "$build" --output-on-failure -L tsan --timeout 600
