#!/usr/bin/env bash
# Builds the Debian package (scripts/build-package.sh) and checks it
# (tests/integration/install/test_package.py): lintian -I --pedantic with no
# tag but the documented overrides, the -dbgsym package, Debian's hardening,
# contents and manual pages, Depends resolvable on this Debian 12 system
# (apt-get --simulate, no download), and install, driver action, the
# packaged program against a loopback update server, and purge in a
# throw-away root. Without a display it runs under Xvfb.
#
# Usage: scripts/test-package.sh [package build dir]   (default: build-deb)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build-deb}
bash "$src/scripts/build-package.sh" "$dir"
test=("$(command -v python3)" "$src/tests/integration/install/test_package.py" "$dir" "$src")
if [ -z "${DISPLAY:-}" ]; then
  exec bash "$src/tests/common/with-display.sh" "${test[@]}"
fi
exec "${test[@]}"
