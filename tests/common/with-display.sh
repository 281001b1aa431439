#!/usr/bin/env bash
# Runs a command on an X server of its own. Tests that move the pointer or
# depend on hover and focus must not share a display with tests running in
# parallel, and "xvfb-run -a" can hand the same display number to two runs
# that start at once; letting Xvfb pick the number (-displayfd) cannot clash.
# AMPLIQ_TEST_SCREEN sets the screen (default 1920x1080x24) for tests of a
# small desktop.
#
# Hang guard: CTest stops a test at its TIMEOUT with SIGKILL, which leaves
# nothing but the last line the test printed. AMPLIQ_TEST_TIMEOUT is that
# limit in seconds (tests/CMakeLists.txt sets it from each test's TIMEOUT).
# Shortly before it, the guard prints a backtrace of every thread of the
# command and of each process it started (when gdb is installed), then stops
# them: a QtTest or QuickTest program with SIGTERM, whose handler in QtTest
# names the function that hung ("Received signal 15"), dumps the stack once
# more and aborts; any other with SIGABRT. Either way a core is written
# where core files are on. (QtTest 5.15 leaves SIGABRT alone: a SIGABRT
# would end it without naming the function.) The command's exit status is
# this script's; a command the guard stopped fails.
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

# The process and everything it started, the latest first.
process_tree() {
  local child
  for child in $(pgrep -P "$1"); do
    process_tree "$child"
  done
  echo "$1"
}

# Waits until the guard's moment, then traces and stops the command's
# processes. Ends quietly on SIGTERM while it waits (the command finished).
# Of the time left before the limit, the backtraces get a third; QtTest's
# handler (its own stack dump) and the core dump what remains but two
# seconds.
hang_guard() {
  local pid=$1 after=$2 limit=$3 sleeper p tree left
  sleep "$after" </dev/null >/dev/null 2>&1 &
  sleeper=$!
  trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
  wait "$sleeper"
  trap '' TERM
  kill -0 "$pid" 2>/dev/null || exit 0
  : >"$tmp/guard-fired"
  local start=$SECONDS margin=$((limit - after))
  tree=$(process_tree "$pid")
  echo "with-display: still running after ${after} s (the limit is ${limit} s):" \
    "backtraces, then stopping $(echo $tree)" >&2
  if command -v gdb >/dev/null 2>&1; then
    for p in $tree; do
      left=$((margin / 3 - (SECONDS - start)))
      [ "$left" -gt 0 ] || break
      echo "with-display: threads of $p ($(tr '\0' ' ' </proc/"$p"/cmdline 2>/dev/null | cut -c1-200)):" >&2
      # Bounded: a gdb that cannot attach must not use up the time left.
      timeout -k 2 "$left" gdb -nx -batch -iex 'set debuginfod enabled off' -p "$p" \
        -ex 'set pagination off' -ex 'thread apply all bt' </dev/null 2>/dev/null | grep -v '^\[New LWP' >&2
    done
  else
    echo "with-display: gdb is not installed, no backtrace" >&2
  fi
  for p in $tree; do
    if grep -q 'libQt5Test\.so' /proc/"$p"/maps 2>/dev/null; then
      kill -TERM "$p" 2>/dev/null
    else
      kill -ABRT "$p" 2>/dev/null
    fi
  done
  while kill -0 "$pid" 2>/dev/null && [ $((SECONDS - start)) -lt $((margin - 2)) ]; do
    sleep 0.2
  done
  for p in $(process_tree "$pid"); do
    kill -KILL "$p" 2>/dev/null
  done
  exit 0
}

# A command started with & in a script ignores SIGINT and SIGQUIT: give it
# the dispositions it would have had in the foreground, and the stdin.
( trap - INT QUIT; exec "$@" ) <&0 &
cpid=$!
gpid=
limit=${AMPLIQ_TEST_TIMEOUT:-0}
case "$limit" in
  '' | *[!0-9]*) limit=0 ;;
esac
if [ "$limit" -gt 0 ]; then
  # About 30 s ahead of a limit of minutes, a quarter of a short one.
  margin=$((limit / 4 < 30 ? limit / 4 : 30))
  hang_guard "$cpid" $((limit - margin)) "$limit" &
  gpid=$!
fi
# Stopped from outside (Ctrl-C, a plain kill): take the command and the X
# server along instead of leaving them running.
trap 'kill -TERM "$cpid" 2>/dev/null' INT TERM HUP
while :; do
  wait "$cpid"
  rc=$?
  # A trapped signal ends wait early with a status above 128; the command
  # itself has ended only when it is gone.
  kill -0 "$cpid" 2>/dev/null || break
done
trap - INT TERM HUP
if [ -n "$gpid" ]; then
  kill -TERM "$gpid" 2>/dev/null
  wait "$gpid" 2>/dev/null
fi
if [ -e "$tmp/guard-fired" ]; then
  echo "with-display: the hang guard stopped the command (exit status $rc)" >&2
  [ "$rc" -ne 0 ] || rc=1
fi
kill "$xpid" 2>/dev/null
wait "$xpid" 2>/dev/null
rm -rf "$tmp"
exit $rc
