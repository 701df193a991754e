#!/usr/bin/env bash
# Checks beyond the two test configurations, run by scripts/test.sh: a short
# run of every fuzz target under the address and undefined-behaviour
# sanitizers (with the regression inputs first), then the thread-sanitizer
# run of the tests labelled tsan. Exits non-zero on any failure.
#
# KELO_FUZZ_SMOKE_SECONDS sets the time per fuzz target (default 20). The
# targets share three times that as the time of the whole run, so that the
# run takes about as long however many applets the harness list holds (with
# fewer targets than cores, each runs the full time).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The smoke run starts from the seeds alone, so that it does not depend on
# what earlier local runs collected.
work=build/fuzz-smoke
rm -rf "$work"
smoke=${KELO_FUZZ_SMOKE_SECONDS:-20}
# A fixed seed keeps the smoke run a check of what it checked before: new
# findings come from the longer runs of scripts/fuzz.sh, not from CI by chance.
# Targets left out until mended (none at present); scripts/fuzz.sh still
# runs them when named.
known_open=""
KELO_FUZZ_SKIP=${KELO_FUZZ_SKIP-$known_open} KELO_FUZZ_SEED=${KELO_FUZZ_SEED:-4260022432} KELO_FUZZ_WORK=$work scripts/fuzz.sh -t "$smoke" -b $((3 * smoke))

if [ -f scripts/tsan.sh ]; then
  echo "=== thread sanitizer"
  bash scripts/tsan.sh
fi
echo "extra checks passed"
