#!/usr/bin/env bash
# Builds what the example host needs and runs it: it loads an applet on the
# simulated board and drives it. Arguments go to the host
# ([applet library] [output folder]).
#
# Only the host, the simulated board's libraries and the applet it loads are
# built, not the tests, fuzz targets or benchmarks. The build folder is
# build/default unless KELO_EXAMPLE_BUILD names another; KELO_JOBS sets the
# number of parallel build jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Paths given by the caller are taken from where the script was started.
args=("$@")
for i in 0 1; do
  if [ $# -gt "$i" ] && [ -n "${args[$i]}" ]; then
    args[i]=$(realpath -m -- "${args[$i]}")
  fi
done

cd "$root"
bash scripts/install-deps.sh >/dev/null
build=${KELO_EXAMPLE_BUILD:-build/default}
build=$(realpath -m -- "$build")
log=$build/run-example.log
mkdir -p "$build"
if ! cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi

# The applet to build: the default one (DuoAreaBayer, else the test applet,
# as the host chooses), or the one named when it is an applet of this build.
# An applet library from elsewhere is loaded as it is.
known() { grep -qx -- "$1" "$build/examples/applet-targets.txt"; }
targets=(example_host kelo_imgsdk5)
applet=${args[0]:-}
if [ -z "$applet" ]; then
  if known DuoAreaBayer; then targets+=(DuoAreaBayer); else targets+=(TestApplet); fi
else
  name=$(basename -- "$applet" .so)
  if known "$name" && [ "$applet" = "$build/applets/$name.so" ]; then
    targets+=("$name")
  fi
fi
if ! cmake --build "$build" -j "${KELO_JOBS:-$(nproc)}" --target "${targets[@]}" >>"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi

host=$build/examples/example_host
# Without arguments: the default applet; without an output folder: one
# inside the build.
if [ ${#args[@]} -eq 0 ]; then
  args=("")
fi
if [ ${#args[@]} -eq 1 ]; then
  args+=("$build/example-output")
fi
export LD_LIBRARY_PATH="$build/sim/sdk${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
exec "$host" "${args[@]}"
