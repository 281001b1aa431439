#!/usr/bin/env bash
# Builds the Debian package from a configured build folder and checks it:
# lintian with no errors and no warnings, the expected files in
# `dpkg-deb --contents`, every Depends resolvable on this Debian 12 system
# (apt-get --simulate, no download), and the packaged program, unpacked into
# a throw-away root, opening its main window under Xvfb.
#
# A clean Debian 12 root (debootstrap) would need a package mirror, and tests
# here must not reach the network; the checks above stand in for it.
#
# Usage: scripts/test-package.sh [build dir]   (default: build)
set -euo pipefail
build=${1:-build}
cd "$build"
rm -f ampliq_*.deb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
deb=$(ls ampliq_*.deb)
echo "package: $deb ($(stat -c %s "$deb") bytes)"

# lintian: no E: or W: lines (N:/I:/P: and the shipped override are fine).
{ lintian --tag-display-limit 0 "$deb" 2>&1 || true; } | { grep -v "running with root privileges" || true; } | tee lintian.log
if grep -Eq '^(E|W): ' lintian.log; then echo "lintian reported errors or warnings" >&2; exit 1; fi

dpkg-deb --contents "$deb" > contents.txt
for f in ./usr/bin/ampliq ./usr/libexec/ampliq/FELdrivers/install-fel-udev-rules.sh \
         ./usr/libexec/ampliq/FELdrivers/uninstall-fel-udev-rules.sh \
         ./usr/share/applications/io.github.ampliq.Ampliq.desktop \
         ./usr/share/metainfo/io.github.ampliq.Ampliq.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/io.github.ampliq.Ampliq.svg \
         ./usr/share/icons/hicolor/256x256/apps/io.github.ampliq.Ampliq.png \
         ./usr/share/polkit-1/actions/io.github.ampliq.Ampliq.policy \
         ./usr/lib/udev/rules.d/70-ampliq.rules ./usr/share/doc/ampliq/copyright; do
  grep -q " $f\$" contents.txt || { echo "missing in package: $f" >&2; exit 1; }
done
# The polkit actions name the path the package installs the scripts at.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
grep -q '>/usr/libexec/ampliq/FELdrivers/install-fel-udev-rules.sh<' \
  "$root/usr/share/polkit-1/actions/io.github.ampliq.Ampliq.policy"
grep -q 'OFL' "$root/usr/share/doc/ampliq/copyright"

# Depends must be satisfiable from Debian 12 (simulated, nothing downloaded).
apt-get --simulate -o Debug::NoLocking=1 install "./$deb" > apt-simulate.log 2>&1 \
  || { cat apt-simulate.log; exit 1; }

# The packaged program starts against no instrument.
home="$root/home"; mkdir -p "$home/Documents" "$root/run"; chmod 700 "$root/run"
HOME="$home" XDG_RUNTIME_DIR="$root/run" xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  "$1" & pid=$!
  for _ in $(seq 300); do
    for w in $(xdotool search --all --onlyvisible --pid $pid --name "^Ampliq$" 2>/dev/null); do
      width=$(xdotool getwindowgeometry --shell "$w" | sed -n "s/^WIDTH=//p")
      if [ "${width:-0}" -ge 400 ]; then echo "main window: ${width} px wide"; kill $pid; exit 0; fi
    done
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  kill $pid 2>/dev/null; echo "no main window" >&2; exit 1' _ "$root/usr/bin/ampliq"
echo "package test passed"
