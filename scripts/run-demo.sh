#!/usr/bin/env bash
# Sets up, builds and starts Ampliq. Without an argument it starts
# ampliq-demo, the same program against the built-in simulated instrument;
# "--real" starts ampliq against an instrument plugged in over USB.
set -euo pipefail
cd "$(dirname "$0")/.."

# What building and running needs, not the tests' and packaging's tools.
bash scripts/setup-deps.sh --run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMPLIQ_BUILD_TESTS=OFF -DAMPLIQ_BUILD_BENCH=OFF
cmake --build build

program=build/ampliq-demo
if [ "${1:-}" = "--real" ] || [ ! -x "$program" ]; then
  program=build/ampliq
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "run-demo: no display; starting under Xvfb (nothing will be visible)" >&2
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$program"
fi
exec "$program"
