#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Ampliq from scratch and runs every
# test. Qt Quick tests need a display: the whole run sits under one Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh

BUILD_DIR=${AMPLIQ_TEST_BUILD_DIR:-build-test}
rm -rf "$BUILD_DIR"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMPLIQ_WERROR=ON -DAMPLIQ_BUILD_FUZZ=ON
cmake --build "$BUILD_DIR"

jobs=$(nproc 2>/dev/null || echo 2)
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$jobs"
