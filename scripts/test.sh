#!/usr/bin/env bash
# Installs what is missing, builds the normal and the sanitizer configuration,
# and runs every test of both. Exits non-zero on any failure. At its end it
# lists the wall and CPU time of each stage (each build, each ctest, the fuzz
# smoke run and the thread-sanitizer run), a failed run too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
jobs=$(nproc)

source scripts/stages.sh
mkdir -p build
export KELO_STAGE_TIMES=$root/build/stage-times.txt
: >"$KELO_STAGE_TIMES"
list_stages() {
  local status=$?
  stage_end "$status"
  echo "=== stage times ($jobs jobs, load average at the start of each stage)"
  cat "$KELO_STAGE_TIMES"
}
trap list_stages EXIT

configure_and_build() {
  local folder=$1
  shift
  cmake -S . -B "$folder" -G Ninja "$@" && cmake --build "$folder" -j "$jobs"
}

run_config() {
  local name=$1 retries=$2; shift 2
  echo "=== configuration: $name"
  stage "build $name" configure_and_build "build/$name" "$@"
  stage "ctest $name" ctest --test-dir "build/$name" --output-on-failure -j "$jobs" --timeout 300 \
    --repeat "until-pass:$retries"
}

run_config default 1 -DCMAKE_BUILD_TYPE=RelWithDebInfo
# LeakSanitizer's exit-time scan walks every thread's dynamic TLS blocks and
# can crash on a block glibc has already released ("Tracer caught signal 11",
# after every test of the executable passed). Thread-local storage is
# therefore not scanned as a leak root; glib keeps its per-thread
# allocations there, hence its suppression. A test that still fails runs once
# more; one that fails twice fails the run.
LSAN_OPTIONS="use_tls=0:suppressions=$root/testing/sanitizers/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  run_config sanitize 2 -DCMAKE_BUILD_TYPE=Debug -DKELO_SANITIZE=ON -DKELO_BUILD_BENCH=OFF
if [ -x scripts/extra-checks.sh ]; then
  scripts/extra-checks.sh
fi
echo "all configurations passed"
