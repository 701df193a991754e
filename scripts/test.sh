#!/usr/bin/env bash
# Installs what is missing, builds the normal and the sanitizer configuration,
# and runs every test of both. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
jobs=$(nproc)

run_config() {
  local name=$1 retries=$2; shift 2
  echo "=== configuration: $name"
  cmake -S . -B "build/$name" -G Ninja "$@"
  cmake --build "build/$name" -j "$jobs"
  (cd "build/$name" && ctest --output-on-failure -j "$jobs" --timeout 300 --repeat "until-pass:$retries")
}

run_config default 1 -DCMAKE_BUILD_TYPE=RelWithDebInfo
# LeakSanitizer's exit-time scan can itself crash on a loaded machine ("Tracer
# caught signal 11", after every test of the executable passed): such a test
# runs once more. A test that fails twice fails the run.
run_config sanitize 2 -DCMAKE_BUILD_TYPE=Debug -DKELO_SANITIZE=ON -DKELO_BUILD_BENCH=OFF
if [ -x scripts/extra-checks.sh ]; then
  scripts/extra-checks.sh
fi
echo "all configurations passed"
