#!/usr/bin/env bash
# Builds the Debian package the way a distribution would: a build folder of
# its own, configured for a distribution package (AMPLIQ_DISTRO_PACKAGE: the
# program leaves its updates to the package manager) with Debian's compiler
# and linker flags from dpkg-buildflags (fortify, stack protector, relro,
# bindnow, PIE), then CPack. Leaves ampliq_<version>-1_<arch>.deb and its
# detached debug symbols ampliq-dbgsym_<version>-1_<arch>.ddeb in the folder.
#
# Usage: scripts/build-package.sh [build dir]   (default: build-deb)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build-deb}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

# hardening=+all adds bindnow to what Debian 12 turns on by default.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
# CMake reads CFLAGS, CXXFLAGS and LDFLAGS, but not CPPFLAGS (where
# _FORTIFY_SOURCE is): it joins the compiler flags here, as debhelper does.
export CFLAGS="$CPPFLAGS $CFLAGS" CXXFLAGS="$CPPFLAGS $CXXFLAGS"

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Flags are taken at the first configure only: a folder configured with
# other flags starts again.
if [ -f "$dir/CMakeCache.txt" ] && ! grep -qxF "CMAKE_CXX_FLAGS:STRING=$CXXFLAGS" "$dir/CMakeCache.txt"; then
  rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
fi
cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DAMPLIQ_DISTRO_PACKAGE=ON \
  -DAMPLIQ_BUILD_TESTS=OFF -DAMPLIQ_BUILD_BENCH=OFF -DAMPLIQ_BUILD_FUZZ=OFF "${launcher[@]}" >"$dir/configure.log" \
  || { cat "$dir/configure.log"; exit 1; }
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8 # a shared machine: at most 8 compilers at once
cmake --build "$dir" -j"$jobs"
cd "$dir"
rm -f ampliq_*.deb ampliq-dbgsym_*.ddeb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }

# CPack's debug-symbols package, finished the way dh_strip makes one: its
# md5sums name the files by their absolute build paths (CMake 3.25), the
# .debug files are executable, and it has no documentation folder, where
# Debian links the main package's.
ddeb=$(ls ampliq-dbgsym_*.ddeb)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -R "$ddeb" "$tree/p"
find "$tree/p/usr/lib/debug" -type f -name '*.debug' -exec chmod 0644 {} +
mkdir -p "$tree/p/usr/share/doc"
ln -s ampliq "$tree/p/usr/share/doc/ampliq-dbgsym"
(cd "$tree/p" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$tree/p/DEBIAN/md5sums"
dpkg-deb --root-owner-group -Zxz -b "$tree/p" "$ddeb" >/dev/null
ls "$dir"/ampliq_*.deb "$dir"/ampliq-dbgsym_*.ddeb
