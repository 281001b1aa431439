#!/usr/bin/env bash
# The whole test suite under load: runs `ctest -j<cores>` N times while
# `stress-ng --cpu <2 x cores>` keeps every core busy, and prints pass or fail
# per run and a summary. A test that fails here without a fault waits on the
# wall clock instead of on what it checks. Not part of scripts/test.sh: a run
# takes N times the suite's time.
#
#   bash scripts/stress-test.sh [--runs N] [--build-dir DIR] [--load-factor F] [-- CTEST ARGS...]
#
# Without --build-dir it configures and builds build-stress/ as the test
# command does. "Cores" are the CPUs this process may use, so
#   taskset -c 0,1 bash scripts/stress-test.sh
# gives a two-core run: ctest, the tests and stress-ng all stay on those two.
# Each run's ctest output is kept in <build dir>/stress-logs/.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=10
build_dir=
load_factor=2
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --build-dir) build_dir=$2; shift 2 ;;
    --load-factor) load_factor=$2; shift 2 ;;
    --) shift; ctest_args=("$@"); break ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option: $1 (try --help)" >&2; exit 1 ;;
  esac
done
case "$runs$load_factor" in
  *[!0-9]*|'') echo "--runs and --load-factor take whole numbers" >&2; exit 1 ;;
esac

if ! command -v stress-ng >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then
    # A fresh machine has no package lists yet.
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends stress-ng
  else
    echo "stress-ng is missing: sudo apt-get install stress-ng" >&2
    exit 1
  fi
fi

if [ -z "$build_dir" ]; then
  bash scripts/setup-deps.sh
  build_dir=build-stress
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMPLIQ_WERROR=ON -DAMPLIQ_BUILD_FUZZ=ON
  cmake --build "$build_dir"
fi
[ -f "$build_dir/CTestTestfile.cmake" ] || { echo "no test tree in $build_dir" >&2; exit 1; }

cores=$(nproc)
workers=$((load_factor * cores))
logs="$build_dir/stress-logs"
mkdir -p "$logs"
echo "stress: $runs runs of ctest -j$cores beside stress-ng --cpu $workers ($cores cores usable), logs in $logs"

stress_pid=
stop_stress() {
  if [ -n "$stress_pid" ]; then
    kill "$stress_pid" 2>/dev/null || true
    wait "$stress_pid" 2>/dev/null || true
    stress_pid=
  fi
}
trap stop_stress EXIT
trap 'stop_stress; exit 130' INT TERM

green=0
declare -A failures=()
for run in $(seq 1 "$runs"); do
  stress-ng --cpu "$workers" --timeout 0 --quiet &
  stress_pid=$!
  log="$logs/run-$run.log"
  start=$(date +%s)
  set +e
  xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir "$build_dir" --output-on-failure -j"$cores" "${ctest_args[@]}" >"$log" 2>&1
  status=$?
  set -e
  seconds=$(($(date +%s) - start))
  load=$(cut -d' ' -f1 /proc/loadavg)
  stop_stress
  # ctest's closing list of failed tests: "	 12 - name (Failed)".
  failed=$(sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9]\{1,\} - \([^ ]*\) (.*)$/\1/p' "$log" \
    | sort -u | tr '\n' ' ')
  if [ "$status" -eq 0 ]; then
    green=$((green + 1))
    echo "run $run/$runs: pass (${seconds} s, load $load at the end)"
  else
    echo "run $run/$runs: FAIL (${seconds} s, load $load at the end): ${failed:-ctest exit $status, see $log}"
    for name in $failed; do
      failures[$name]=$((${failures[$name]:-0} + 1))
    done
  fi
done

echo "summary: $green of $runs runs green with ctest -j$cores beside stress-ng --cpu $workers"
for name in "${!failures[@]}"; do
  echo "  $name failed in ${failures[$name]} of $runs runs"
done
[ "$green" -eq "$runs" ]
