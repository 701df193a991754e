#!/usr/bin/env bash
# Builds what is needed and runs the example host: it loads an applet on the
# simulated board and drives it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh >/dev/null
cmake -S . -B build/default -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/default -j "$(nproc)" >/dev/null
host=build/default/examples/example_host
if [ ! -x "$host" ]; then
  echo "no applet and example host are built yet" >&2
  exit 1
fi
exec "$host" "$@"
