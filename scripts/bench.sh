#!/usr/bin/env bash
# Builds and runs the benchmarks (normal configuration) and prints the
# medians of five repetitions. Extra arguments go to the benchmark binary,
# e.g. --benchmark_filter=Set.
#
#   scripts/bench.sh [build folder] [-- benchmark arguments...]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${root}/build/bench"
if [[ $# -gt 0 && "$1" != "--" ]]; then
  build="$1"
  shift
fi
[[ "${1:-}" == "--" ]] && shift

if [[ ! -f "${build}/CMakeCache.txt" ]]; then
  cmake -S "${root}" -B "${build}" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELO_BUILD_BENCH=ON
fi
cmake --build "${build}" --target kelo_bench

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
# The applet finds the simulated SDK by name on the library path.
LD_LIBRARY_PATH="${build}/sim/sdk${LD_LIBRARY_PATH:+:${LD_LIBRARY_PATH}}" \
  "${build}/bench/kelo_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_display_aggregates_only=true "$@" | grep -v -E '_(mean|stddev|cv) '
