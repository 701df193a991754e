#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined-behaviour
# sanitizers) and runs each for a while from its seed corpus. Exits non-zero
# when a target crashes, leaks, hangs or runs out of memory; the input that
# did it is kept under the work folder's artifacts/<target>/ (copy it to
# fuzz/regressions/<target>/ to keep it as a regression).
#
#   scripts/fuzz.sh [-t seconds per target] [-b seconds for the run] [-j targets at once] [target...]
#
# Targets: lut_file inspect_config package info pixio_load, and
# mcf_load_<Applet> and parameter_access_<Applet> for every applet of the
# harness list (testing/harness/Applets.cmake) that is built; "mcf_load"
# names all of its applets. All run when none is named. -b shares a time for the whole run
# among the targets: each gets at most -t seconds and at least 5. Inputs
# under fuzz/regressions/<target>/ (and <target>/<Applet>/) are run first
# and must pass.
#
# Environment: KELO_FUZZ_BUILD (build folder, default build/fuzz),
# KELO_FUZZ_WORK (corpora, logs and artifacts, default build/fuzz-work; the
# corpora grow from run to run), KELO_FUZZ_APPLET (applet under test for the
# info target, default DuoAreaBayer when built, else TestApplet), KELO_FUZZ_SEED
# (libFuzzer's random seed for every target; random when unset), KELO_FUZZ_SKIP
# (targets to leave out).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

seconds=60
budget=0
parallel=$(nproc)
while getopts "t:b:j:h" option; do
  case $option in
    t) seconds=$OPTARG ;;
    b) budget=$OPTARG ;;
    j) parallel=$OPTARG ;;
    *) sed -n '2,23p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

build=${KELO_FUZZ_BUILD:-build/fuzz}
work=${KELO_FUZZ_WORK:-build/fuzz-work}
mkdir -p "$work"
work=$(cd "$work" && pwd)

source scripts/stages.sh
echo "=== fuzz: building in $build"
stage_begin "build fuzz"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKELO_FUZZ=ON -DKELO_SANITIZE=ON -DKELO_BUILD_BENCH=OFF >"$work/configure.log" ||
  { cat "$work/configure.log"; exit 1; }

# The targets the build defines: "<target> <seed folder> [<applet>]" a line.
declare -A seed_folder applet_of
all_targets=()
while read -r name folder applet; do
  [ -n "$name" ] || continue
  all_targets+=("$name")
  seed_folder[$name]=$folder
  applet_of[$name]=${applet:-}
done <"$build/fuzz/targets.txt"
targets=()
for wanted in "$@"; do
  found=0
  for target in "${all_targets[@]}"; do
    if [ "$target" = "$wanted" ] || [ "${seed_folder[$target]}" = "$wanted" ]; then
      targets+=("$target")
      found=1
    fi
  done
  ((found)) || { echo "fuzz.sh: unknown target $wanted" >&2; exit 2; }
done
((${#targets[@]})) || targets=("${all_targets[@]}")
# KELO_FUZZ_SKIP: targets left out of this run (names separated by blanks).
if [ -n "${KELO_FUZZ_SKIP:-}" ]; then
  kept=()
  for target in "${targets[@]}"; do
    [[ " $KELO_FUZZ_SKIP " == *" $target "* ]] && { echo "skipped $target"; continue; }
    kept+=("$target")
  done
  targets=("${kept[@]}")
fi
if ((budget > 0)); then
  share=$((budget * parallel / ${#targets[@]}))
  ((share >= 5)) || share=5
  ((share <= seconds)) || share=$seconds
  seconds=$share
fi

cmake --build "$build" -j "$(nproc)" --target kelo_fuzz
stage_end
build=$(cd "$build" && pwd)
export LD_LIBRARY_PATH="$build/sim/sdk${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
# Sanitizer findings end the run with the report on stderr.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# Seeds kept elsewhere in the tree, beside those in fuzz/corpus/<target>/.
extra_seeds() {
  shopt -s nullglob
  case $1 in
    mcf_load) printf '%s\n' runtime/formats/tests/golden/*.mcf ;;
    lut_file) printf '%s\n' runtime/formats/tests/golden/*.lut ;;
    package) printf '%s\n' sim/tests/packages/*.hap runtime/core/tests/testapplet/*.pkg applets/*/*.pkg ;;
  esac
  shopt -u nullglob
}

# The files of a folder and, for an applet's target, of its applet's folder
# inside it.
files_of() {
  local folder=$1 applet=$2 file
  for file in "$folder"/* ${applet:+"$folder/$applet"/*}; do
    [ -f "$file" ] && printf '%s\n' "$file"
  done
  return 0
}

# Runs one target; its output goes to the log, the verdict to stdout.
run_target() {
  local target=$1 binary="$build/fuzz/fuzz_$1"
  local base=${seed_folder[$1]} applet=${applet_of[$1]}
  local corpus="$work/corpus/$target" artifacts="$work/artifacts/$target/" log="$work/logs/$target.log"
  # The applets write files that set parameters name (a LUT to save, ...):
  # each target runs in a folder of its own.
  local folder="$work/run/$target"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")" "$folder"
  local seed
  for seed in $(files_of fuzz/corpus/"$base" "$applet") $(extra_seeds "$base"); do
    cp -f "$seed" "$corpus/seed-$(basename "$seed")"
  done
  : >"$log"
  local regressions=()
  mapfile -t regressions < <(files_of "$root/fuzz/regressions/$base" "$applet")
  if ((${#regressions[@]})); then
    if ! (cd "$folder" && "$binary" -runs=1 "${regressions[@]}") >>"$log" 2>&1; then
      echo "FAILED $target: a regression input crashes again (log: $log)"
      return 1
    fi
  fi
  # A slow input counts as a hang after 25 s; memory is capped so a runaway
  # allocation is reported rather than swapping.
  if (cd "$folder" && "$binary" ${KELO_FUZZ_SEED:+-seed="$KELO_FUZZ_SEED"} -max_total_time="$seconds" -timeout=25 \
    -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$corpus") >>"$log" 2>&1; then
    local runs
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo '?')
    echo "ok     $target: $runs inputs in ${seconds}s"
  else
    echo "FAILED $target (log: $log, inputs: $artifacts)"
    grep -E 'ERROR|SUMMARY|kelo-fuzz|runtime error|^    #[0-9] ' "$log" | head -25 | sed 's/^/    /'
    return 1
  fi
}

echo "=== fuzz: ${targets[*]}, ${seconds}s each, $parallel at once"
stage_begin "fuzz run"
# Each target leaves its verdict in a file: exit statuses of background jobs
# that `wait -n` already reaped cannot be asked for again.
status="$work/status"
rm -rf "$status"
mkdir -p "$status"
for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= parallel)); do
    wait -n || true
  done
  (if run_target "$target"; then echo 0 >"$status/$target"; else echo 1 >"$status/$target"; fi) &
done
wait
failed=0
for target in "${targets[@]}"; do
  [ "$(cat "$status/$target" 2>/dev/null)" = 0 ] || failed=1
done
stage_end "$failed"
if ((failed)); then
  echo "fuzz: a target failed" >&2
  exit 1
fi
echo "fuzz: all targets passed"
