#!/usr/bin/env bash
# Builds what is needed and runs the example host: it loads an applet on the
# simulated board and drives it. Arguments go to the host
# ([applet library] [output folder]).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh >/dev/null
build=build/default
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
host=$build/examples/example_host
if [ ! -x "$host" ]; then
  echo "the example host is not built" >&2
  exit 1
fi
# Without arguments: the default applet (DuoAreaBayer when built, else the
# test applet) and an output folder inside the build.
if [ $# -eq 0 ]; then
  set -- "" "$build/example-output"
fi
export LD_LIBRARY_PATH="$root/$build/sim/sdk${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
exec "$host" "$@"
