#!/usr/bin/env bash
# Compiles every Windows-only source of the platform layer for syntax with
# MinGW against the installed Qt 5 headers, so the Windows side cannot rot
# while only the Linux side is built and run.
# Usage: check_windows_sources.sh <source root> <qt include dir>
set -euo pipefail
root=$1
qt=$2
cxx=$(command -v x86_64-w64-mingw32-g++-posix || true)
if [ -z "$cxx" ]; then
  echo "SKIP: x86_64-w64-mingw32-g++-posix is not installed"
  exit 77
fi
shopt -s nullglob
sources=("$root"/platform/*_win.cpp "$root"/*/*_win.cpp)
# Unique list (platform/ matches both patterns).
mapfile -t sources < <(printf '%s\n' "${sources[@]}" | sort -u)
if [ ${#sources[@]} -eq 0 ]; then
  echo "no Windows sources found under $root" >&2
  exit 1
fi
includes=(-I"$root" -I"$qt")
for m in QtCore QtGui QtWidgets QtNetwork QtQml QtQuick QtDBus QtConcurrent; do
  includes+=(-I"$qt/$m")
done
failed=0
for s in "${sources[@]}"; do
  if "$cxx" -std=c++17 -fsyntax-only -Wall -Wno-attributes -DUNICODE -D_UNICODE "${includes[@]}" "$s"; then
    echo "ok   $s"
  else
    echo "FAIL $s"
    failed=1
  fi
done
exit $failed
