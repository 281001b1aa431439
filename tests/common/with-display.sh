#!/usr/bin/env bash
# Runs a command on an X server of its own. Tests that move the pointer or
# depend on hover and focus must not share a display with tests running in
# parallel, and "xvfb-run -a" can hand the same display number to two runs
# that start at once; letting Xvfb pick the number (-displayfd) cannot clash.
# AMPLIQ_TEST_SCREEN sets the screen (default 1920x1080x24) for tests of a
# small desktop.
set -uo pipefail
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "with-display: Xvfb is not installed" >&2
  exit 1
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ampliq-x-XXXXXX")
Xvfb -displayfd 3 -screen 0 "${AMPLIQ_TEST_SCREEN:-1920x1080x24}" -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xpid=$!
for _ in $(seq 200); do
  [ -s "$tmp/display" ] && break
  kill -0 "$xpid" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$tmp/display" ]; then
  echo "with-display: Xvfb did not start" >&2
  cat "$tmp/xvfb.log" >&2
  rm -rf "$tmp"
  exit 1
fi
export DISPLAY=":$(tr -d '\n' <"$tmp/display")"
unset XAUTHORITY
"$@"
rc=$?
kill "$xpid" 2>/dev/null
wait "$xpid" 2>/dev/null
rm -rf "$tmp"
exit $rc
