#!/usr/bin/env bash
# Installs the Debian 12 packages Ampliq needs.
#
#   bash scripts/setup-deps.sh          everything: building, running, the tests
#                                       and the package (scripts/test.sh)
#   bash scripts/setup-deps.sh --run    only what building and running needs
#                                       (scripts/run-demo.sh)
#
# Every package goes into PACKAGES; one that only the tests or the packaging
# need is named in TESTS_ONLY as well, which keeps it out of the --run set.
# Idempotent and non-interactive: packages already present are skipped, so a
# second run does not touch apt at all.
set -euo pipefail

case "${1:-}" in
  ""|--all) mode=all ;;
  --run) mode=run ;;
  *) echo "usage: $0 [--run]" >&2; exit 1 ;;
esac

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev clang-format
  # Qt 5.15 and the QML modules the pages import
  qtbase5-dev qtbase5-dev-tools qtdeclarative5-dev qtdeclarative5-dev-tools
  qttools5-dev qttools5-dev-tools qtquickcontrols2-5-dev
  libqt5charts5-dev libqt5svg5-dev
  qml-module-qtquick2 qml-module-qtquick-window2 qml-module-qtquick-layouts
  qml-module-qtquick-controls qml-module-qtquick-controls2 qml-module-qtquick-templates2
  qml-module-qtquick-dialogs qml-module-qtquick-shapes qml-module-qtqml-models2
  qml-module-qtgraphicaleffects qml-module-qtcharts
  qml-module-qt-labs-platform qml-module-qt-labs-settings qml-module-qttest
  # Qt's own catalogues: its file dialogs and buttons in the Chinese interface
  qttranslations5-l10n
  # devices, archives, FEL tool
  libhidapi-dev libudev-dev libkf5archive-dev sunxi-tools
  # signatures of the update answers (Ed25519 through libcrypto)
  libssl-dev
  # the manual pages are written from the programs' --help at build time
  help2man
  # the session logger's export is checked with the real sigrok-cli
  sigrok-cli
  # ... and its PDF report read back with poppler's pdftotext and pdffonts
  poppler-utils
  # ... and its live metrics with the real Prometheus server, on loopback
  prometheus
  # a private session bus for the file-manager reveal test
  dbus-daemon
  # headless display for every test that shows QML
  xvfb xauth x11-utils xdotool
  # the tests' hang guard prints every thread's stack of a test that hangs
  gdb
  # syntax check of the Windows side of the platform layer
  g++-mingw-w64-x86-64-posix
  # fixtures
  python3
  # the install and package tests: validators, shared-library dependencies
  # for the package's Depends, lintian
  desktop-file-utils appstream dpkg-dev lintian
  # a throw-away certificate for the loopback TLS server
  openssl
)

# What only the tests and the packaging add.
TESTS_ONLY=(
  git clang libclang-rt-14-dev clang-format qml-module-qttest prometheus
  sigrok-cli poppler-utils dbus-daemon x11-utils xdotool g++-mingw-w64-x86-64-posix python3
  desktop-file-utils appstream dpkg-dev lintian openssl gdb
)

selected=()
for p in "${PACKAGES[@]}"; do
  if [ "$mode" = run ] && [[ " ${TESTS_ONLY[*]} " == *" $p "* ]]; then
    continue
  fi
  selected+=("$p")
done

missing=()
for p in "${selected[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup-deps: all ${#selected[@]} packages present"
  exit 0
fi

echo "setup-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
